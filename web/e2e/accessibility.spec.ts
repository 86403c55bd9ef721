// Every built screen, in both themes, scanned by axe: no serious or critical finding.
// With MERCAVO_SHOTS=<folder>, each scanned screen is also saved there at 768, 1280 and 1600 px wide,
// for a person to look at.
import AxeBuilder from '@axe-core/playwright';
import { expect, test, type Page } from '@playwright/test';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { demoEmail, newAccount, uniqueEmail } from './support/backend';
import { continueButton, currentStep, openWizard, REGISTERED } from './support/onboarding';
import { storeSignedIn } from './support/session';
import { openPickerPage, switchMaps } from './support/picker-page';

/**
 * Colours fixed by the design's own tokens, where a contrast finding is the design's choice and
 * not a fault of the markup. Each entry names the elements (a CSS selector) and why.
 */
const CONTRAST_EXCEPTIONS: { selector: string; reason: string }[] = [
  {
    selector: '[data-logotype] .text-primary',
    reason: 'the wordmark\'s "avo" is drawn in the brand mint (--primary) in both themes; it is a logotype, not text to read',
  },
  {
    selector: '.splash-slide-sharp > p:nth-child(2)',
    reason: "the start page's slide caption is a faint line in the brand colour at 45 %, under the slogan it repeats",
  },
];

interface Screen {
  name: string;
  path: string;
  /** Runs before the screen is opened (storage, held requests). */
  before?: (page: Page) => Promise<void>;
  /** Opens the screen when a plain visit of `path` does not (a test page). */
  open?: (page: Page) => Promise<void>;
  /** Brings the screen to the state to scan, once it has loaded. */
  prepare?: (page: Page) => Promise<void>;
}

const WIZARD_STEPS = ['Bienvenida', 'Tipo', 'Detalles', 'Ubicación', 'Documentos', 'Completado'];

/** The onboarding wizard of a new owner, taken to its step `step` with what each step needs. */
function wizardStep(step: number): Screen {
  return {
    name: `onboarding, ${WIZARD_STEPS[step]}`,
    path: '/onboarding/',
    open: async (page) => openWizard(page, await newAccount('axe', REGISTERED)),
    prepare: async (page) => {
      for (let at = 0; at < step; at++) {
        if (at === 1) await page.getByRole('button', { name: /Colmado/ }).click();
        if (at === 3) await page.getByLabel('Sector / Barrio').fill('Los Mina');
        await continueButton(page).click();
      }
      await expect(currentStep(page)).toHaveText(WIZARD_STEPS[step]!);
      if (step === 3) await page.locator('[data-maps-stand-in][data-drawn]').waitFor();
      await expect(page.getByText('Guardando...')).toBeHidden();
    },
  };
}

const SCREENS: Screen[] = [
  {
    name: 'start page',
    path: '/desktop-start/',
    // Its slides change by the page's own clock; held still, the scan sees the first one settled
    // rather than a caption caught mid-fade.
    before: (page) => page.clock.install(),
  },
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
  { name: 'not found', path: '/404.html' },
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
  {
    name: 'location picker (test page)',
    path: '/404.html',
    open: (page) => openPickerPage(page, { lat: 19.4517, lng: -70.697 }),
    prepare: async (page) => {
      await page.locator('[data-address-label]').waitFor();
    },
  },
  {
    name: 'location picker without the maps library',
    path: '/404.html',
    open: async (page) => {
      await switchMaps({ loader: 'fail' });
      await openPickerPage(page);
    },
    prepare: async (page) => {
      await page.getByRole('alert').waitFor();
    },
  },
  ...WIZARD_STEPS.map((_, step) => wizardStep(step)),
];

/** Serious and critical findings, each as "rule: element — what to fix". */
async function findings(page: Page): Promise<string[]> {
  // Contrast runs on its own so that its exceptions leave every other rule on those elements.
  const others = await new AxeBuilder({ page }).disableRules(['color-contrast']).analyze();
  const contrast = await CONTRAST_EXCEPTIONS.reduce(
    (builder, { selector }) => builder.exclude(selector),
    new AxeBuilder({ page }).withRules(['color-contrast']),
  ).analyze();
  return [...others.violations, ...contrast.violations]
    .filter((v) => v.impact === 'serious' || v.impact === 'critical')
    .flatMap((v) => v.nodes.map((node) => `${v.id}: ${node.target.join(' ')} — ${node.failureSummary ?? ''}`));
}

/** Saves the screen at each width a person checks, when MERCAVO_SHOTS names a folder. */
async function saveShots(page: Page, name: string) {
  const folder = process.env.MERCAVO_SHOTS;
  if (!folder) return;
  mkdirSync(folder, { recursive: true });
  const file = name.replace(/[^\p{L}\p{N}]+/gu, '-').replace(/^-|-$/g, '');
  for (const width of [768, 1280, 1600]) {
    await page.setViewportSize({ width, height: 900 });
    await page.screenshot({ path: join(folder, `${file}-${width}.png`), fullPage: true });
  }
}

// A screen that switched the maps stand-in off leaves it on for the next.
test.afterEach(() => switchMaps());

for (const theme of ['light', 'dark'] as const) {
  for (const screen of SCREENS) {
    test(`${screen.name} (${theme})`, async ({ page }) => {
      await page.addInitScript((value) => localStorage.setItem('theme', value), theme);
      await screen.before?.(page);
      if (screen.open) await screen.open(page);
      else await page.goto(screen.path);
      await screen.prepare?.(page);
      // Entrance animations start from transparent: scan the screen as it settles.
      await page.evaluate(() => {
        for (const animation of document.getAnimations()) {
          if (animation.effect?.getComputedTiming().iterations !== Infinity) animation.finish();
        }
      });
      expect(await findings(page)).toEqual([]);
      await saveShots(page, `${screen.name} (${theme})`);
    });
  }
}
