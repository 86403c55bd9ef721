// Every built screen, in both themes, scanned by axe: no serious or critical finding.
import AxeBuilder from '@axe-core/playwright';
import { expect, test, type Page } from '@playwright/test';

/**
 * Colours fixed by the design's own tokens, where a contrast finding is the design's choice and
 * not a fault of the markup. Each entry names the elements (a CSS selector) and why.
 */
const CONTRAST_EXCEPTIONS: { selector: string; reason: string }[] = [];

interface Screen {
  name: string;
  path: string;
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
  { name: 'not found', path: '/no-existe/' },
  { name: 'account registration', path: '/register/' },
  { name: 'account registration with an invalid invitation', path: '/register/?invite=corto' },
  { name: 'collaborator form', path: '/register/?invite=abcdefgh' },
  { name: 'business registration', path: '/register/business/' },
  {
    name: 'business registration, confirmation dialog',
    path: '/register/business/',
    prepare: async (page) => {
      await page.getByLabel('Nombre del Negocio').fill('Colmado Marino');
      await page.getByLabel('Nombre del Propietario').fill('Juan Pérez');
      await page.getByLabel('Correo Electrónico').fill(`axe-${Date.now()}-${Math.random().toString(36).slice(2)}@gmail.com`);
      await page.getByLabel('Contraseña').fill('secreto1');
      await page.getByLabel('Teléfono').fill('809-555-5555');
      await page.getByLabel('Provincia').selectOption('Santiago');
      await page.getByLabel('Municipio').selectOption('Tamboril');
      await page.locator('#terms').check();
      await page.getByRole('button', { name: 'Registrar Colmado' }).click();
      await page.getByRole('dialog').waitFor();
    },
  },
  {
    name: 'supplier registration with its messages',
    path: '/register/supplier/',
    prepare: async (page) => {
      await page.getByRole('button', { name: 'Crear empresa' }).click();
      await page.getByText('Email inválido').waitFor();
    },
  },
];

const exempt = (target: string) => CONTRAST_EXCEPTIONS.some(({ selector }) => target.includes(selector));

for (const theme of ['light', 'dark'] as const) {
  for (const screen of SCREENS) {
    test(`${screen.name} (${theme})`, async ({ page }) => {
      await page.addInitScript((value) => localStorage.setItem('theme', value), theme);
      await page.emulateMedia({ reducedMotion: 'reduce' });
      await page.goto(screen.path);
      await screen.prepare?.(page);
      // Entrance animations start from transparent: scan once they have finished.
      await page.waitForFunction(() => document.getAnimations().every((a) => a.playState !== 'running' || a.effect?.getComputedTiming().iterations === Infinity));
      const { violations } = await new AxeBuilder({ page }).analyze();
      const findings = violations
        .filter((v) => v.impact === 'serious' || v.impact === 'critical')
        .flatMap((v) =>
          v.nodes
            .filter((node) => !(v.id === 'color-contrast' && exempt(node.target.join(' '))))
            .map((node) => `${v.id}: ${node.target.join(' ')} — ${node.failureSummary ?? ''}`),
        );
      expect(findings).toEqual([]);
    });
  }
}
