import { useEffect, useRef } from 'preact/hooks';

/**
 * A ref whose element's animations are paused while no part of it is in the window: an endless
 * animation nobody can see should cost nothing. Where the page cannot tell (no
 * IntersectionObserver), the element keeps animating.
 */
export function useOffscreenPause<T extends HTMLElement>() {
  const ref = useRef<T>(null);
  useEffect(() => {
    const element = ref.current;
    if (!element || typeof IntersectionObserver === 'undefined') return;
    const observer = new IntersectionObserver(([entry]) => {
      const visible = entry?.isIntersecting === true;
      element.style.animationPlayState = visible ? '' : 'paused';
      // The motion clock holds animations itself and leaves marked elements where they are.
      element.toggleAttribute('data-offscreen', !visible);
    });
    observer.observe(element);
    return () => observer.disconnect();
  }, []);
  return ref;
}
