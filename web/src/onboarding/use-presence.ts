import { useEffect, useRef, useState } from 'preact/hooks';

/** An item on screen, and whether it is playing its way out. */
export interface Present<T> {
  item: T;
  leaving: boolean;
}

interface Leaving<T> {
  item: T;
  index: number;
}

/**
 * Keeps items that left `items` on screen for `exitMs`, marked leaving, so they can animate out
 * where they stood. Pass a memoised list: a new array is read as a change.
 */
export function usePresence<T>(items: readonly T[], key: (item: T) => string, exitMs: number): Present<T>[] {
  const previous = useRef(items);
  const leaving = useRef(new Map<string, Leaving<T>>());
  const timers = useRef(new Map<string, number>());
  const [, setTick] = useState(0);

  // Worked out while rendering, so a removed item never drops out for a frame before it leaves.
  if (previous.current !== items) {
    const now = new Set(items.map(key));
    previous.current.forEach((item, index) => {
      if (!now.has(key(item))) leaving.current.set(key(item), { item, index });
    });
    for (const k of now) leaving.current.delete(k);
    previous.current = items;
  }

  useEffect(() => {
    for (const [k, handle] of timers.current) {
      if (leaving.current.has(k)) continue;
      window.clearTimeout(handle);
      timers.current.delete(k);
    }
    for (const k of leaving.current.keys()) {
      if (timers.current.has(k)) continue;
      const done = () => {
        timers.current.delete(k);
        leaving.current.delete(k);
        setTick((n) => n + 1);
      };
      timers.current.set(k, window.setTimeout(done, exitMs));
    }
  });

  useEffect(() => () => timers.current.forEach((handle) => window.clearTimeout(handle)), []);

  const shown: Present<T>[] = items.map((item) => ({ item, leaving: false }));
  const gone = [...leaving.current.values()].sort((a, b) => a.index - b.index);
  for (const { item, index } of gone) shown.splice(Math.min(index, shown.length), 0, { item, leaving: true });
  return shown;
}
