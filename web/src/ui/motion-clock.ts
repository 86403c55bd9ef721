/**
 * Without GPU compositing every frame is painted on the CPU, and a frame costs nearly the same
 * however little moves in it. So in such a document no animation asks for frames of its own: each
 * is held, and one clock moves all of them together to where they would be, ten times a second.
 * The shell marks such documents; elsewhere animations run as usual.
 */
export const MOTION_FRAME_MS = 100;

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

function restartBeat() {
  window.clearTimeout(timer);
  beat = performance.now();
  tick();
}

/** Starts the clock in a document painted on the CPU; once per document. */
export function startMotionClock(): void {
  if (timer !== undefined || !paintedOnCpu()) return;
  // A new animation is held as it starts, before it asks for frames of its own.
  document.addEventListener('animationstart', () => sampleAnimations(), true);
  restartBeat();
}

/**
 * Starts the clock's beat again now, so a page whose own changes follow a timeline of its own (the
 * start page) has them on the clock's frames instead of between them.
 */
export function alignMotionClock(): void {
  if (timer !== undefined) restartBeat();
}
