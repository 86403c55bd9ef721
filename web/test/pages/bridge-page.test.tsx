import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

const origin = vi.hoisted(() => ({ value: 'https://app.example/' }));
vi.mock('../../src/settings', () => ({
  settings: {
    get webOrigin() {
      return origin.value;
    },
  },
}));

const { RemoteWebBridgePage } = await import('../../src/pages/RemoteWebBridgePage');

describe('RemoteWebBridgePage', () => {
  let host: HTMLElement;
  let replace: ReturnType<typeof vi.fn>;
  beforeEach(() => {
    vi.useFakeTimers();
    window.history.replaceState(null, '', '/pos/?venta=3#total');
    replace = vi.fn();
    vi.spyOn(window, 'location', 'get').mockReturnValue({
      ...window.location,
      pathname: window.location.pathname,
      search: window.location.search,
      hash: window.location.hash,
      replace,
    } as Location);
    host = document.createElement('div');
    document.body.append(host);
  });
  afterEach(() => {
    render(null, host);
    host.remove();
    vi.useRealTimers();
    origin.value = 'https://app.example/';
  });

  it('replaces the window with the target after 80 ms and offers the manual link', () => {
    act(() => render(<RemoteWebBridgePage />, host));
    const target = 'https://app.example/pos/?venta=3#total';
    expect(host.querySelector('a')?.getAttribute('href')).toBe(target);
    expect(host.querySelector('a')?.hasAttribute('target')).toBe(false);
    vi.advanceTimersByTime(79);
    expect(replace).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(replace).toHaveBeenCalledExactlyOnceWith(target);
  });

  it('does not hand off once it has gone away', () => {
    act(() => render(<RemoteWebBridgePage />, host));
    vi.advanceTimersByTime(50);
    act(() => render(null, host));
    vi.advanceTimersByTime(1000);
    expect(replace).not.toHaveBeenCalled();
  });

  it('shows the error state, with no link and no hand-off, when the origin is only spaces', () => {
    origin.value = '   ';
    act(() => render(<RemoteWebBridgePage />, host));
    expect(host.textContent).toContain(
      'Configura NEXT_PUBLIC_DESKTOP_WEB_ORIGIN para habilitar rutas completas en desktop/APK.',
    );
    expect(host.textContent).not.toContain('Redirigiendo');
    expect(host.querySelector('a')).toBeNull();
    expect(host.querySelector('svg.lucide-triangle-alert')).not.toBeNull();
    vi.advanceTimersByTime(1000);
    expect(replace).not.toHaveBeenCalled();
  });
});
