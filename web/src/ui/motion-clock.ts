/**
 * Without GPU compositing every frame is painted on the CPU, and a frame costs nearly the same
 * however little moves in it (about 12 ms of the start page's, most of it WebKit's own). So in such
 * a document no animation asks for frames of its own: each is held, and one clock moves all of them
 * together to where they would be, five times a second (at ten, the start page's motion alone
 * took 1.3 s of CPU in its 12.5 s). The shell marks such documents; elsewhere animations run as
 * usual.
 */
export const MOTION_FRAME_MS = 200;

/** The clock time (performance.now) at which each held animation's own time was zero. */
const origins = new WeakMap<Animation, number>();

function paintedOnCpu(): boolean {
  return document.documentElement.dataset['compositing'] === 'off';
}

function target(animation: Animation): Element | null {
  return (animation.effect as KeyframeEffect | null)?.target ?? null;
}

/** Where the animation's last iteration ends, in its own time; Infinity when it never does. */
function endOf(animation: Animation): number {
  return Number(animation.effect?.getComputedTiming().endTime ?? Infinity);
}

/**
 * Holds every running animation of the document and moves each to where it is at `now`. One that
 * has reached its end is let finish, so it keeps its last frame and is not moved again. An element
 * marked offscreen (see offscreen.ts) keeps its animations where they are.
 */
export function sampleAnimations(now = performance.now()): void {
  for (const animation of document.getAnimations()) {
    let origin = origins.get(animation);
    if (origin === undefined) {
      if (animation.playState !== 'running') continue;
      origin = now - Number(animation.currentTime ?? 0);
      origins.set(animation, origin);
      animation.pause();
    } else if (animation.playState !== 'paused') {
      continue;
    }
    if (target(animation)?.hasAttribute('data-offscreen')) continue;
    const time = now - origin;
    if (time >= endOf(animation)) animation.finish();
    else animation.currentTime = time;
  }
}

let timer: number | undefined;
/** When the clock's beat started: frames fall on whole frame times from it, however late a timer. */
let beat = 0;

function tick() {
  const now = performance.now();
  sampleAnimations(now);
  timer = window.setTimeout(tick, MOTION_FRAME_MS - ((now - beat) % MOTION_FRAME_MS));
}

function restartBeat(at: number) {
  window.clearTimeout(timer);
  beat = at;
  tick();
}

/** Starts the clock in a document painted on the CPU; once per document. */
export function startMotionClock(): void {
  if (timer !== undefined || !paintedOnCpu()) return;
  // A new animation is held as it starts, before it asks for frames of its own.
  document.addEventListener('animationstart', () => sampleAnimations(), true);
  restartBeat(performance.now());
}

/**
 * Starts the clock's beat again at `start` (a performance.now time), the origin of a page's own
 * timeline (the start page's), so that with `toMotionFrame` its changes fall on the clock's frames.
 */
export function alignMotionClock(start: number): void {
  if (timer !== undefined) restartBeat(start);
}

/**
 * The delay to wait instead of `delay` ms so a change is made on the clock's first frame at or after
 * it: a change between frames would cost a frame of its own. Without the clock, `delay` itself.
 */
export function toMotionFrame(delay: number, now = performance.now()): number {
  if (timer === undefined) return delay;
  const late = (now + delay - beat) % MOTION_FRAME_MS;
  // Within a millisecond of a frame is on it: timers are not kept finer than that.
  return late < 1 || MOTION_FRAME_MS - late < 1 ? delay : delay + MOTION_FRAME_MS - late;
}
