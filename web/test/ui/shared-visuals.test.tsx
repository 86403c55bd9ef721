import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { AuthFooter } from '../../src/ui/AuthFooter';
import { toast } from '../../src/ui/toast';
import { Toaster } from '../../src/ui/Toaster';

let host: HTMLElement;
beforeEach(() => {
  host = document.createElement('div');
  document.body.append(host);
});
afterEach(() => {
  render(null, host);
  host.remove();
  vi.useRealTimers();
});

describe('AuthFooter', () => {
  it.each([2025, 2026, 2031])('shows the current year (%i)', (year) => {
    vi.useFakeTimers({ now: new Date(year, 5, 1) });
    render(<AuthFooter />, host);
    expect(host.querySelector('p')?.textContent).toBe(`© ${year} Varnel Solutions`);
  });

  it('opens the maker pages in a new context without opener or referrer', () => {
    render(<AuthFooter />, host);
    const links = [...host.querySelectorAll('a')].map((a) => [
      a.textContent,
      a.getAttribute('href'),
      a.getAttribute('target'),
      a.getAttribute('rel'),
    ]);
    const rel = 'noopener noreferrer';
    expect(links).toEqual([
      ['Varnel Solutions', 'https://varnel.example/', '_blank', rel],
      ['Términos', 'https://varnel.example/mercavo-business/terms', '_blank', rel],
      ['Privacidad', 'https://varnel.example/mercavo-business/privacy', '_blank', rel],
      ['Eliminar datos', 'https://varnel.example/mercavo-business/data-deletion', '_blank', rel],
    ]);
    expect(host.querySelectorAll('p')[1]?.textContent).toBe('Términos•Privacidad•Eliminar datos');
  });
});

describe('Toaster', () => {
  it('renders at most three messages, newest first, each with its kind', () => {
    vi.useFakeTimers();
    render(<Toaster />, host);
    act(() => {
      toast.success('uno');
      toast.error('dos', { description: 'detalle' });
      toast.warning('tres');
      toast.loading('cuatro');
    });
    const items = () => [...host.querySelectorAll('li:not([data-leaving])')];
    expect(items().map((li) => [li.getAttribute('data-toast'), li.textContent])).toEqual([
      ['loading', 'cuatro'],
      ['warning', 'tres'],
      ['error', 'dosdetalle'],
    ]);
    act(() => {
      toast.dismiss();
      vi.runAllTimers();
    });
    expect(host.querySelector('li')).toBeNull();
  });
});
