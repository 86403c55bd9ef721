import { describe, expect, it } from 'vitest';
import routeTable from '../routes.json';
import { PlaceholderPage } from '../src/pages/PlaceholderPage';
import { SCREEN_NAMES } from '../src/routes';
import { screens } from '../src/screens';

/** Screens whose routes still show the placeholder; a screen leaves this list when it is built. */
const NOT_BUILT_YET = [
  'AuthCallbackPage',
  'BusinessRegisterPage',
  'ForgotPasswordPage',
  'RegisterPage',
  'ResetPasswordPage',
  'SelectProfilePage',
  'SupplierRegisterPage',
];

describe('screen registry', () => {
  it('names exactly the screens of the route table', () => {
    expect([...SCREEN_NAMES].sort()).toEqual([...new Set(Object.values(routeTable.local))].sort());
  });

  it('gives every local route a real screen, except those not built yet', () => {
    const placeholders = Object.entries(screens)
      .filter(([, component]) => component === PlaceholderPage)
      .map(([name]) => name);
    expect(placeholders.sort()).toEqual(NOT_BUILT_YET);
  });
});
