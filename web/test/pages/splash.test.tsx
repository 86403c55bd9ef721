import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { SplashScreen } from '../../src/pages/SplashScreen';
import { frameAt, nextChangeAt, progressAt, SLIDES } from '../../src/pages/splash';

describe('start page timeline', () => {
  it.each([
    // elapsed, slide on show, its phase, ms into the phase, dots
    [0, 0, 'rest', 0, ''],
    [449, 0, 'rest', 449, ''],
    [450, 0, 'rest', 450, '.'],
    [1350, 0, 'rest', 1350, '...'],
    [1800, 0, 'leave', 0, ''],
    [2219, 0, 'leave', 419, ''],
    [2220, 1, 'enter', 0, ''],
    [2640, 1, 'rest', 840, '.'],
    [10_800 + 420, 6, 'enter', 0, ''],
    [16_200 + 100, 8, 'leave', 100, ''],
    [18_000 + 500, 0, 'enter', 80, '.'],
  ] as const)('at %i ms: slide %i %s (%i ms in), dots "%s"', (elapsed, index, phase, since, dots) => {
    const frame = frameAt(elapsed);
    expect(frame.slide).toEqual({ index, phase, since });
    expect(frame.dots).toBe(dots);
  });

  it('is leaving from 12 s and hands over at 12.5 s', () => {
    expect(frameAt(11_999)).toMatchObject({ leaving: false, handedOff: false });
    expect(frameAt(12_000)).toMatchObject({ leaving: true, leavingSince: 0, handedOff: false });
    expect(frameAt(12_499)).toMatchObject({ leaving: true, leavingSince: 499, handedOff: false });
    expect(frameAt(12_500)).toMatchObject({ handedOff: true });
    expect([0, 6000, 12_000, 15_000].map(progressAt)).toEqual([0, 50, 100, 100]);
  });

  it('names every moment the page changes, and none in between', () => {
    const moments: number[] = [];
    for (let at = 0; at < 12_500; at = nextChangeAt(at)) moments.push(at);
    moments.push(12_500);
    for (let i = 1; i < moments.length; i++) {
      const before = moments[i]! - 1;
      // Nothing shown changes between two named moments…
      const { slide, dots, leaving } = frameAt(moments[i - 1]!);
      expect(frameAt(before)).toMatchObject({ slide: { index: slide.index, phase: slide.phase }, dots, leaving });
    }
    // …and every slide change and ellipsis step is one of them.
    expect(moments).toEqual(expect.arrayContaining([450, 1800, 2220, 2640, 3600, 12_000, 12_500]));
  });

  it('shows slides 0 to 6 in order however late the page looks at its clock', () => {
    // Looks at irregular times, up to 1.7 s apart (a page too busy to draw for that long).
    let at = 0;
    let seed = 7;
    const shown: number[] = [];
    while (at < 12_500) {
      const { slide } = frameAt(at);
      if (slide.phase !== 'leave' && shown.at(-1) !== slide.index) shown.push(slide.index);
      seed = (seed * 48271) % 2147483647;
      at += 50 + (seed % 1650);
    }
    expect(shown).toEqual([0, 1, 2, 3, 4, 5, 6].slice(0, shown.length));
    expect(shown.length).toBeGreaterThanOrEqual(6);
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
  const advance = (ms: number) =>
    act(() => {
      vi.advanceTimersByTime(ms);
    });

  it('cycles caption and slides, then replaces itself with the entry page at 12.5 s', () => {
    const before = window.history.length;
    act(() => render(<SplashScreen />, host));
    expect(text()).toContain(SLIDES[0]!.text);
    expect(text()).toContain(SLIDES[0]!.line);
    advance(900);
    expect(text()).toContain('Iniciando..');

    const seen = [0];
    for (let at = 900; at < 12_400; at += 100) {
      advance(100);
      const index = SLIDES.findIndex((slide) => text().includes(slide.text));
      // The slide text is in the page once, also while a blurred copy is drawn beside it.
      expect(text().split(SLIDES[index]!.text)).toHaveLength(2);
      if (index !== seen.at(-1)) seen.push(index);
    }
    expect(seen).toEqual([0, 1, 2, 3, 4, 5, 6]);

    advance(99);
    expect(window.location.pathname).toBe('/desktop-start/');
    advance(1);
    expect(window.location.pathname).toBe('/app-entry/');
    expect(window.history.length).toBe(before);
  });

  it('stops every timer when it goes away before the hand-off', () => {
    act(() => render(<SplashScreen />, host));
    advance(12_100);
    act(() => render(null, host));
    expect(vi.getTimerCount()).toBe(0);
    vi.advanceTimersByTime(1000);
    expect(window.location.pathname).toBe('/desktop-start/');
  });
});
