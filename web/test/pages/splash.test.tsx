import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { SplashScreen } from '../../src/pages/SplashScreen';
import { nextDots, nextSlide, progressAt, SLIDES } from '../../src/pages/splash';

describe('start page timers, pure steps', () => {
  it('the ellipsis grows to three dots and starts again', () => {
    const seen = [''];
    for (let i = 0; i < 5; i++) seen.push(nextDots(seen.at(-1)!));
    expect(seen).toEqual(['', '.', '..', '...', '', '.']);
  });

  it('slides advance in order and wrap after the tenth', () => {
    expect(SLIDES).toHaveLength(10);
    expect([0, 1, 8, 9].map(nextSlide)).toEqual([1, 2, 9, 0]);
  });

  it.each([
    [0, 0],
    [6000, 50],
    [11_950, 99.58333333333333],
    [12_000, 100],
    [15_000, 100],
  ])('progress after %i ms is %d %%', (elapsed, expected) => {
    expect(progressAt(elapsed)).toBeCloseTo(expected, 6);
  });
});

describe('SplashScreen', () => {
  let host: HTMLElement;
  beforeEach(() => {
    vi.useFakeTimers();
    window.history.replaceState(null, '', '/desktop-start/');
    host = document.createElement('div');
    document.body.append(host);
  });
  afterEach(() => {
    render(null, host);
    host.remove();
    vi.useRealTimers();
  });

  const text = () => host.textContent ?? '';

  it('cycles caption and slides, then replaces itself with the entry page at 12.5 s', () => {
    const before = window.history.length;
    act(() => render(<SplashScreen />, host));
    expect(text()).toContain('Decisiones de negocio respaldadas por datos');
    expect(text()).toContain('Analítica en tiempo real');
    act(() => {
      vi.advanceTimersByTime(900);
    });
    expect(text()).toContain('Iniciando..');
    act(() => {
      vi.advanceTimersByTime(12_499 - 900);
    });
    expect(window.location.pathname).toBe('/desktop-start/');
    act(() => {
      vi.advanceTimersByTime(51);
    });
    expect(window.location.pathname).toBe('/app-entry/');
    expect(window.history.length).toBe(before);
  });

  it('stops every timer when it goes away before the hand-off', () => {
    act(() => render(<SplashScreen />, host));
    act(() => {
      vi.advanceTimersByTime(12_100);
    });
    act(() => render(null, host));
    expect(vi.getTimerCount()).toBe(0);
    vi.advanceTimersByTime(1000);
    expect(window.location.pathname).toBe('/desktop-start/');
  });
});
