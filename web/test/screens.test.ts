import { describe, expect, it } from 'vitest';
import routeTable from '../routes.json';
import { PlaceholderPage } from '../src/pages/PlaceholderPage';
import { SCREEN_NAMES } from '../src/routes';
import { screens } from '../src/screens';

/** Screens whose routes still show the placeholder; a screen leaves this list when it is built. */
const NOT_BUILT_YET: string[] = [];

describe('screen registry', () => {
  it('names exactly the screens of the route table', () => {
    expect([...SCREEN_NAMES].sort()).toEqual([...new Set(Object.values(routeTable.local))].sort());
  });

  // Loads (and so transforms) every screen's module: slower than the other unit tests.
  it('gives every local route a real screen, except those not built yet', { timeout: 60_000 }, async () => {
    const loaded = await Promise.all(
      Object.entries(screens).map(async ([name, load]) => {
        const component = (await load())[name as keyof Awaited<ReturnType<typeof load>>];
        expect(component, name).toBeTypeOf('function');
        return [name, component] as const;
      }),
    );
    const placeholders = loaded
      .filter(([, component]) => component === PlaceholderPage)
      .map(([name]) => name);
    expect(placeholders.sort()).toEqual(NOT_BUILT_YET);
  });
});
