import { expect, test, type Page } from '@playwright/test';
import { resolve } from 'node:path';
import { buildSettings, newAccount, rowsAs, type Account } from './support/backend';
import { businessesOf, continueButton, currentStep, openWizard, reopenWizard } from './support/onboarding';

const { backendUrl } = buildSettings();
const FIXTURE = resolve(import.meta.dirname, 'fixtures/acta.constitutiva.pdf');
const REGISTERED = { full_name: 'Luis Gómez', role: 'business', business_name: 'Farmacia Prueba' };

interface DocumentRow {
  document_type: string;
  file_path: string;
  file_url: string;
  status: string;
}

const documentsOf = (owner: Account, businessId: string) =>
  rowsAs<DocumentRow>(
    owner,
    'verification_documents',
    `select=document_type,file_path,file_url,status&business_id=eq.${businessId}`,
  );

const card = (page: Page, name: string) => page.getByRole('region', { name });

/** A new owner walked to the documents step; returns the business id. */
async function toDocuments(page: Page, owner: Account): Promise<string> {
  await openWizard(page, owner);
  await continueButton(page).click();
  await page.getByRole('button', { name: /Farmacia/ }).click();
  await continueButton(page).click();
  await continueButton(page).click();
  await page.getByLabel('Sector / Barrio').fill('Naco');
  await continueButton(page).click();
  await expect(currentStep(page)).toHaveText('Documentos');
  await expect(card(page, 'RNC / Registro Mercantil')).toBeVisible();
  const [business] = await businessesOf<{ id: string }>(owner, 'id');
  if (!business) throw new Error('no business');
  return business.id;
}

test('an "rnc" upload: "Listo", the object at business/kind/millis.ext, and one "pending" row after "Continuar"', async ({
  page,
}) => {
  const owner = await newAccount('docs', REGISTERED);
  const businessId = await toDocuments(page, owner);
  const rnc = card(page, 'RNC / Registro Mercantil');
  await expect(rnc).toContainText('Requerido');
  await expect(rnc.locator('#file-rnc')).toHaveAttribute('accept', '.pdf,.jpg,.jpeg,.png');
  await expect(card(page, 'Foto del Negocio').locator('#file-photo')).toHaveAttribute(
    'accept',
    '.jpg,.jpeg,.png,.webp',
  );
  await expect(card(page, 'Foto del Negocio')).not.toContainText('Requerido');

  const before = Date.now();
  await page.locator('#file-rnc').setInputFiles(FIXTURE);
  await expect(page.locator('[data-toast="success"]').first()).toHaveText('Documento subido correctamente');
  await expect(rnc).toContainText('Listo');
  await expect(rnc).not.toContainText('Requerido');
  await expect(rnc.getByRole('button', { name: /Subir/ })).toHaveCount(0);
  await expect(rnc.getByRole('listitem')).toHaveText('acta.constitutiva.pdf');
  expect(await documentsOf(owner, businessId)).toEqual([]);

  await continueButton(page).click();
  await expect.poll(() => documentsOf(owner, businessId)).toHaveLength(1);
  const [row] = await documentsOf(owner, businessId);
  const match = row?.file_path.match(new RegExp(`^${businessId}/rnc/(\\d+)\\.pdf$`));
  expect(match, row?.file_path).toBeTruthy();
  expect(Number(match?.[1])).toBeGreaterThanOrEqual(before);
  expect(row).toMatchObject({
    document_type: 'rnc',
    status: 'pending',
    file_url: `${backendUrl}/storage/v1/object/public/documents/${row?.file_path}`,
  });
  const stored = await fetch(row!.file_url);
  expect(stored.status).toBe(200);
  expect((await stored.text()).startsWith('%PDF-1.4')).toBe(true);

  // A later visit: the step starts empty; a new "rnc" replaces the row's file at the next save.
  await reopenWizard(page);
  await page.getByRole('button', { name: 'Atrás' }).click();
  await expect(rnc).toContainText('Requerido');
  await page
    .locator('#file-rnc')
    .setInputFiles({ name: 'rnc-nuevo.png', mimeType: 'image/png', buffer: Buffer.from('png') });
  await expect(rnc).toContainText('Listo');
  await continueButton(page).click();
  await expect
    .poll(async () => (await documentsOf(owner, businessId))[0]?.file_path)
    .toMatch(new RegExp(`^${businessId}/rnc/\\d+\\.png$`));
  expect(await documentsOf(owner, businessId)).toEqual([
    expect.objectContaining({ document_type: 'rnc', status: 'pending' }),
  ]);
});

test('removal brings back "Subir" and "Requerido"; a refused upload leaves the list as it was', async ({ page }) => {
  const owner = await newAccount('quitar', REGISTERED);
  const businessId = await toDocuments(page, owner);
  const front = card(page, 'Cédula (Frente)');
  const back = card(page, 'Cédula (Dorso)');

  // Two kinds at once: each has its own control.
  await Promise.all([
    page
      .locator('#file-cedula_front')
      .setInputFiles({ name: 'frente.jpg', mimeType: 'image/jpeg', buffer: Buffer.from('jpg') }),
    page
      .locator('#file-cedula_back')
      .setInputFiles({ name: 'dorso', mimeType: 'application/octet-stream', buffer: Buffer.from('raw') }),
  ]);
  await expect(front).toContainText('Listo');
  await expect(back).toContainText('Listo');

  await front.getByRole('button', { name: 'Eliminar frente.jpg' }).click();
  await expect(page.locator('[data-toast="success"]').first()).toHaveText('Documento eliminado');
  await expect(front).toContainText('Requerido');
  await expect(front.getByRole('button', { name: /Subir/ })).toBeEnabled();

  // The local backend refuses object names with a backslash; the extension carries one here.
  await page
    .locator('#file-rnc')
    .setInputFiles({ name: 'acta.p\\df', mimeType: 'application/pdf', buffer: Buffer.from('%PDF') });
  await expect(page.locator('[data-toast="error"]').first()).toContainText('Error al subir: Invalid key');
  await expect(card(page, 'RNC / Registro Mercantil')).toContainText('Requerido');

  await continueButton(page).click();
  await expect
    .poll(() => documentsOf(owner, businessId))
    .toEqual([
      expect.objectContaining({
        document_type: 'cedula_back',
        file_path: expect.stringMatching(new RegExp(`^${businessId}/cedula_back/\\d+\\.dorso$`)),
      }),
    ]);
});
