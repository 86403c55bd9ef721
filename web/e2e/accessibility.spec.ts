// Every built screen, in both themes, scanned by axe: no serious or critical finding.
import AxeBuilder from '@axe-core/playwright';
import { expect, test, type Page } from '@playwright/test';
import { demoEmail, uniqueEmail } from './support/backend';
import { storeSignedIn } from './support/session';

/**
 * Colours fixed by the design's own tokens, where a contrast finding is the design's choice and
 * not a fault of the markup. Each entry names the elements (a CSS selector matching the element
 * or one of its ancestors) and why.
 */
const CONTRAST_EXCEPTIONS: { selector: string; reason: string }[] = [
  { selector: '[data-logotype]', reason: 'the product wordmark is a logotype, which has no contrast requirement' },
];

interface Screen {
  name: string;
  path: string;
  /** Runs before the screen is opened (storage, held requests). */
  before?: (page: Page) => Promise<void>;
  /** Brings the screen to the state to scan, once it has loaded. */
  prepare?: (page: Page) => Promise<void>;
}

const SCREENS: Screen[] = [
  { name: 'start page', path: '/desktop-start/' },
  { name: 'entry page', path: '/app-entry/' },
  { name: 'sign-in', path: '/login/' },
  {
    name: 'sign-in with an error',
    path: '/login/',
    prepare: async (page) => {
      await page.getByLabel('Correo Electrónico').fill('nadie@example.com');
      await page.getByLabel('Contraseña').fill('incorrecta');
      await page.getByRole('button', { name: 'Iniciar Sesión' }).click();
      await page.getByRole('alert').waitFor();
    },
  },
  {
    name: 'profile selection',
    path: '/select-profile/',
    before: (page) => storeSignedIn(page, demoEmail('varios')),
    prepare: (page) => page.getByRole('heading', { name: 'Selecciona tu Perfil' }).waitFor(),
  },
  {
    name: 'e-mail link callback',
    path: '/auth/callback/?token_hash=abc&type=signup',
    // The verification never answers, so the waiting card stays.
    before: async (page) => {
      await page.route('**/auth/v1/verify', () => undefined);
    },
  },
  { name: 'forgotten password', path: '/forgot-password/' },
  {
    name: 'forgotten password, sent',
    path: '/forgot-password/',
    prepare: async (page) => {
      await page.locator('#email').fill(uniqueEmail('a11y'));
      await page.getByRole('button', { name: 'Enviar enlace de recuperación' }).click();
      await page.getByRole('heading', { name: '¡Correo enviado!' }).waitFor();
    },
  },
  {
    name: 'new password with an error',
    path: '/reset-password/',
    prepare: async (page) => {
      await page.locator('#password').fill('abc');
      await page.locator('#confirmPassword').fill('abc');
      await page.getByRole('button', { name: 'Actualizar contraseña' }).click();
      await page.getByRole('alert').waitFor();
    },
  },
  { name: 'not found', path: '/no-existe/' },
];

/** Whether the element axe names sits inside one of the exceptions. */
const exempt = (page: Page, target: string) =>
  page
    .locator(target)
    .first()
    .evaluate((element, selectors) => selectors.some((s) => element.closest(s) !== null), CONTRAST_EXCEPTIONS.map((e) => e.selector));

for (const theme of ['light', 'dark'] as const) {
  for (const screen of SCREENS) {
    test(`${screen.name} (${theme})`, async ({ page }) => {
      await page.addInitScript((value) => localStorage.setItem('theme', value), theme);
      await page.emulateMedia({ reducedMotion: 'reduce' });
      await screen.before?.(page);
      await page.goto(screen.path);
      await screen.prepare?.(page);
      // Entrance animations start from transparent: scan once they have finished.
      await page.waitForFunction(() => document.getAnimations().every((a) => a.playState !== 'running' || a.effect?.getComputedTiming().iterations === Infinity));
      const { violations } = await new AxeBuilder({ page }).analyze();
      const findings: string[] = [];
      for (const v of violations.filter((found) => found.impact === 'serious' || found.impact === 'critical')) {
        for (const node of v.nodes) {
          const target = node.target.join(' ');
          if (v.id === 'color-contrast' && (await exempt(page, target))) continue;
          findings.push(`${v.id}: ${target} — ${node.failureSummary ?? ''}`);
        }
      }
      expect(findings).toEqual([]);
    });
  }
}
