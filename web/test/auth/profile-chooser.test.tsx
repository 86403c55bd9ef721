import { render, type VNode } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ProfileChooser } from '../../src/auth/ProfileChooser';
import type { BusinessProfile, SupplierProfile } from '../../src/auth/profiles';

const business: BusinessProfile[] = [
  { id: 'b1', name: 'Víctor', role: 'owner', businesses: { name: 'Minimarket La Esquina', logo_url: null } },
  { id: 'b2', name: 'Víctor', role: 'cashier', businesses: null },
];
const supplier: SupplierProfile[] = [
  { id: 's1', name: 'Víctor', role: 'manager', supplier: { name: 'Distribuidora Caribe', logo_url: null } },
  { id: 's2', name: 'Víctor', role: 'owner', supplier: null },
];

let host: HTMLElement;
beforeEach(() => {
  host = document.createElement('div');
  document.body.append(host);
});
afterEach(() => {
  render(null, host);
  host.remove();
});

/** Renders with effects flushed (the chooser moves focus in an effect). */
const show = (node: VNode) => act(() => render(node, host));

const buttons = () => [...host.querySelectorAll<HTMLButtonElement>('[role="dialog"] button')];

describe('ProfileChooser', () => {
  it('lists business profiles first, then supplier ones, with their fallbacks and role labels', () => {
    show(<ProfileChooser business={business} supplier={supplier} activating={null} onChoose={() => {}} />);
    expect(host.querySelector('h2')?.textContent).toBe('Selecciona tu perfil');
    expect(buttons().map((b) => [b.dataset.profileKind, b.textContent])).toEqual([
      ['business', 'Minimarket La EsquinaOwner'],
      ['business', 'NegocioCashier'],
      ['supplier', 'Distribuidora CaribeManager · Proveedor'],
      ['supplier', 'ProveedorOwner · Proveedor'],
    ]);
    expect(buttons().some((b) => b.disabled)).toBe(false);
    expect(document.activeElement).toBe(buttons()[0]);
  });

  it.each([
    [0, 'business', 'b1'],
    [3, 'supplier', 's2'],
  ])('choosing option %i reports its kind and id', (index, kind, id) => {
    const onChoose = vi.fn();
    show(<ProfileChooser business={business} supplier={supplier} activating={null} onChoose={onChoose} />);
    buttons()[index]?.click();
    expect(onChoose).toHaveBeenCalledWith(kind, id);
  });

  it('while a profile is being activated, shows its spinner and disables every option', () => {
    show(<ProfileChooser business={business} supplier={supplier} activating="s1" onChoose={() => {}} />);
    expect(buttons().map((b) => b.disabled)).toEqual([true, true, true, true]);
    expect(buttons().map((b) => b.getAttribute('aria-busy'))).toEqual(['false', 'false', 'true', 'false']);
    expect(buttons()[2]?.querySelector('.animate-spin')).not.toBeNull();
    expect(host.querySelectorAll('.animate-spin')).toHaveLength(1);
  });
});
