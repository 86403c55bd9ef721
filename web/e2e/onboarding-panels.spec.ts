import { expect, test, type Page } from '@playwright/test';
import { newAccount } from './support/backend';
import { continueButton, currentStep, openWizard, REGISTERED } from './support/onboarding';
import { collectPageErrors } from './support/page-errors';

// Each step's panel comes in as code of its own: every one must show, whichever way the owner
// arrives at it.
const PANELS: { step: string; heading: string; fill?: (page: Page) => Promise<void> }[] = [
  { step: 'Bienvenida', heading: 'Bienvenido a Mercavo' },
  {
    step: 'Tipo',
    heading: '¿Qué tipo de negocio tienes?',
    fill: (page) => page.getByRole('button', { name: /Colmado/ }).click(),
  },
  { step: 'Detalles', heading: 'Detalles del Negocio' },
  {
    step: 'Ubicación',
    heading: 'Ubicación del Negocio',
    fill: (page) => page.getByLabel('Sector / Barrio').fill('Los Mina'),
  },
  { step: 'Documentos', heading: 'Documentos (Opcional)' },
  { step: 'Completado', heading: 'Todo Listo' },
];

async function expectPanel(page: Page, { step, heading }: (typeof PANELS)[number]) {
  await expect(currentStep(page)).toHaveText(step);
  await expect(page.getByRole('heading', { name: heading })).toBeVisible();
  // One panel at a time once the slide is over.
  await expect(page.locator('[data-step]')).toHaveCount(1);
}

test('forward through all six steps and back again: every step shows its own panel', async ({ page }) => {
  const errors = collectPageErrors(page);
  const owner = await newAccount('paneles', REGISTERED);
  await openWizard(page, owner);

  for (const [index, panel] of PANELS.entries()) {
    await expectPanel(page, panel);
    if (index === PANELS.length - 1) break;
    await panel.fill?.(page);
    await continueButton(page).click();
  }
  await expect(page.getByRole('button', { name: 'Finalizar' })).toBeVisible();

  for (const panel of PANELS.slice(0, -1).reverse()) {
    await page.getByRole('button', { name: 'Atrás' }).click();
    await expectPanel(page, panel);
  }
  await expect(page.getByRole('button', { name: 'Atrás' })).toBeDisabled();
  expect(errors).toEqual([]);
});
