// Talks to the local backend of the test run over its public protocol, for what a test needs
// that the screens do not do themselves: accounts with particular profiles, and reading rows back.
import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';

/** The test build's folder and its settings, as the page build received them. */
export const buildDir = resolve(process.env.MERCAVO_BUILD_DIR ?? '../build-test');

interface BuildSettings {
  backendUrl: string;
  backendKey: string;
  backendKeyFile?: string;
  webOrigin: string;
  [name: string]: string | undefined;
}

export function buildSettings(): BuildSettings {
  const settings = JSON.parse(readFileSync(resolve(buildDir, 'generated/settings.json'), 'utf8')) as BuildSettings;
  if (!settings.backendKey && settings.backendKeyFile) {
    settings.backendKey = readFileSync(settings.backendKeyFile, 'utf8').trim();
  }
  delete settings.backendKeyFile;
  return settings;
}

const { backendUrl, backendKey } = buildSettings();

/** Password of the seeded demo accounts (the local backend's README lists them). */
export const DEMO_PASSWORD = 'Demo12345!';
export const demoEmail = (name: string) => `${name}@demo.mercavo.test`;

async function call(method: string, path: string, body?: object, token = backendKey): Promise<unknown> {
  const response = await fetch(`${backendUrl}${path}`, {
    method,
    headers: {
      apikey: backendKey,
      Authorization: `Bearer ${token}`,
      'Content-Type': 'application/json',
      Prefer: 'return=representation',
    },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const text = await response.text();
  if (!response.ok) throw new Error(`${method} ${path}: ${response.status} ${text}`);
  return text === '' ? null : (JSON.parse(text) as unknown);
}

export interface Account {
  email: string;
  password: string;
  userId: string;
  token: string;
}

/** Signs in over the protocol (not through a screen). */
export async function passwordSession(email: string, password = DEMO_PASSWORD): Promise<Account> {
  const session = (await call('POST', '/auth/v1/token?grant_type=password', { email, password })) as {
    access_token: string;
    user: { id: string };
  };
  return { email, password, userId: session.user.id, token: session.access_token };
}

/** Rows of a table as the account may see them; `query` is the REST query without "?". */
export async function rowsAs<T>(account: Account, table: string, query: string): Promise<T[]> {
  return (await call('GET', `/rest/v1/${table}?${query}`, undefined, account.token)) as T[];
}

/** Inserts one row as the account; returns its id. */
export async function insertAs(account: Account, table: string, row: object): Promise<string> {
  const [created] = (await call('POST', `/rest/v1/${table}`, row, account.token)) as { id: string }[];
  if (!created) throw new Error(`no ${table} row came back`);
  return created.id;
}

/**
 * A new confirmed account with no profile: signs up (with `metadata` as its user metadata), then
 * follows the confirmation mail.
 */
export async function newAccount(label: string, metadata: object = { name: label }): Promise<Account> {
  const email = `${label}-${Date.now()}-${Math.random().toString(36).slice(2, 8)}@e2e.mercavo.test`;
  const password = 'Prueba-12345';
  await call('POST', '/auth/v1/signup', { email, password, data: metadata });
  const mails = (await call('GET', '/_dev/mail.json')) as { to: string; link: string }[];
  const link = mails.find((mail) => mail.to === email)?.link;
  const tokenHash = link && new URL(link).searchParams.get('token_hash');
  if (!tokenHash) throw new Error(`no confirmation mail for ${email}`);
  const session = (await call('POST', '/auth/v1/verify', { token_hash: tokenHash, type: 'signup' })) as {
    access_token: string;
    user: { id: string };
  };
  return { email, password, userId: session.user.id, token: session.access_token };
}

/** Gives the account a business it owns and its owner profile there; returns the profile id. */
export async function addBusinessProfile(account: Account, name: string): Promise<string> {
  const businessId = await insertAs(account, 'businesses', { owner_id: account.userId, name });
  return insertAs(account, 'app_users', {
    auth_uid: account.userId, business_id: businessId, name: 'Prueba', role: 'owner', email: account.email, is_active: true,
  });
}

/** Gives the account a supplier company it owns and its owner profile there; returns the profile id. */
export async function addSupplierProfile(account: Account, name: string): Promise<string> {
  const supplierId = await insertAs(account, 'suppliers', {
    owner_id: account.userId, name, business_type: 'distribuidor', province: 'Santo Domingo', phone: '809-555-0100',
    email: account.email, status: 'active', is_operating: false,
  });
  return insertAs(account, 'supplier_users', {
    auth_uid: account.userId, supplier_id: supplierId, name: 'Prueba', role: 'owner', email: account.email, is_active: true,
  });
}
