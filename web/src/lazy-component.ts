import { h, type ComponentType, type FunctionComponent } from 'preact';
import { useEffect, useState } from 'preact/hooks';

/** A component whose code arrives on first use; `preload` fetches it ahead of time. */
export interface LazyComponent<P> extends FunctionComponent<P> {
  preload: () => Promise<ComponentType<P>>;
}

/**
 * A component fetched as its own chunk on first use, so a route that never shows it does not carry
 * it. Until the chunk is in (and if it cannot be loaded) nothing is drawn in its place.
 */
export function lazyComponent<P extends object>(load: () => Promise<ComponentType<P>>): LazyComponent<P> {
  let loaded: ComponentType<P> | null = null;
  let loading: Promise<ComponentType<P>> | null = null;
  const preload = () => {
    loading ??= load().then((component) => (loaded = component));
    return loading;
  };
  const Lazy = (props: P) => {
    const [, setReady] = useState(false);
    useEffect(() => {
      if (loaded) return;
      preload().then(
        () => setReady(true),
        (error: unknown) => console.error('Component failed to load:', error),
      );
    }, []);
    return loaded ? h(loaded, props) : null;
  };
  return Object.assign(Lazy, { preload });
}
