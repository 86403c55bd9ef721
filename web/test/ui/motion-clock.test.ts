import { afterEach, describe, expect, it, vi } from 'vitest';
import {
  alignMotionClock,
  MOTION_FRAME_MS,
  sampleAnimations,
  startMotionClock,
  toMotionFrame,
} from '../../src/ui/motion-clock';

/** Just enough of a Web Animation: its own clock, play state and end. */
class FakeAnimation {
  playState: AnimationPlayState = 'running';
  currentTime: number | null;
  readonly effect: { target: Element | null; getComputedTiming: () => { endTime: number } };

  constructor(currentTime: number | null, endTime = Infinity, target: Element | null = null) {
    this.currentTime = currentTime;
    this.effect = { target, getComputedTiming: () => ({ endTime }) };
  }
  pause() {
    this.playState = 'paused';
  }
  finish() {
    this.playState = 'finished';
    this.currentTime = this.effect.getComputedTiming().endTime;
  }
}

// The test DOM has no animations of its own.
function withAnimations(...animations: FakeAnimation[]) {
  Object.defineProperty(document, 'getAnimations', { value: () => animations, configurable: true });
}

afterEach(() => {
  Reflect.deleteProperty(document, 'getAnimations');
});

describe('sampleAnimations', () => {
  it('holds running animations and moves them together by the clock, from where each was', () => {
    const spinner = new FakeAnimation(300);
    const starting = new FakeAnimation(null);
    withAnimations(spinner, starting);
    sampleAnimations(1000);
    expect([spinner.playState, starting.playState]).toEqual(['paused', 'paused']);
    expect([spinner.currentTime, starting.currentTime]).toEqual([300, 0]);
    sampleAnimations(1100);
    sampleAnimations(1250);
    expect([spinner.currentTime, starting.currentTime]).toEqual([550, 250]);
  });

  it('lets an animation that reached its end finish there and moves it no more', () => {
    const fade = new FakeAnimation(0, 420);
    withAnimations(fade);
    sampleAnimations(0);
    sampleAnimations(400);
    expect(fade.currentTime).toBe(400);
    sampleAnimations(500);
    expect([fade.playState, fade.currentTime]).toEqual(['finished', 420]);
    sampleAnimations(600);
    expect(fade.currentTime).toBe(420);
  });

  it('leaves animations paused by someone else, and those of an element out of view, where they are', () => {
    const pausedElsewhere = new FakeAnimation(70);
    pausedElsewhere.playState = 'paused';
    const glow = document.createElement('div');
    const offscreen = new FakeAnimation(0, Infinity, glow);
    withAnimations(pausedElsewhere, offscreen);
    sampleAnimations(0);
    glow.toggleAttribute('data-offscreen', true);
    sampleAnimations(900);
    expect([pausedElsewhere.currentTime, offscreen.currentTime]).toEqual([70, 0]);
    glow.toggleAttribute('data-offscreen', false);
    sampleAnimations(1000);
    expect(offscreen.currentTime).toBe(1000);
  });
});

describe('toMotionFrame', () => {
  // Runs last in this file: the clock, once started, runs for the document's life.
  it('keeps a page change to its time without the clock, and moves it to the next frame with it', () => {
    expect(toMotionFrame(450, 1000)).toBe(450);

    vi.useFakeTimers();
    withAnimations();
    document.documentElement.dataset['compositing'] = 'off';
    startMotionClock();
    alignMotionClock(1000);
    const frame = MOTION_FRAME_MS;
    const cases: Array<[delay: number, now: number, wait: number]> = [
      [450, 1000, Math.ceil(450 / frame) * frame], // between frames: waits for the next
      [2 * frame, 1000, 2 * frame], // on a frame already
      [frame - 0.5, 1000, frame - 0.5], // within a millisecond of one
      [10, 1000 + frame + 30, frame - 30], // from between frames, to the next
    ];
    for (const [delay, now, wait] of cases) expect(toMotionFrame(delay, now)).toBeCloseTo(wait, 6);
    vi.useRealTimers();
  });
});
