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

/** An address no test has used yet (the backend stores addresses in lower case). */
export const uniqueEmail = (label: string) =>
  `${label}-${Date.now()}-${Math.random().toString(36).slice(2, 8)}@e2e.mercavo.test`;

/** A mail of the local backend's outbox. */
export interface Mail {
  to: string;
  subject: string;
  type: string;
  link: string;
}

/** The outbox's mails to `email`, newest first. */
export async function mailsTo(email: string): Promise<Mail[]> {
  return (await outbox()).filter((mail) => mail.to === email);
}

/** Redeems a confirmation link's token over the protocol; resolves to the session's user. */
export async function confirmByLink(link: string): Promise<{ id: string; email: string; user_metadata: Record<string, unknown> }> {
  const tokenHash = new URL(link).searchParams.get('token_hash');
  if (!tokenHash) throw new Error(`no token in ${link}`);
  const session = (await call('POST', '/auth/v1/verify', { token_hash: tokenHash, type: 'signup' })) as {
    user: { id: string; email: string; user_metadata: Record<string, unknown> };
  };
  return session.user;
}

/** From now on the backend refuses the user's inserts into `table` (a test-only switch). */
export async function refuseInserts(table: string, userId: string): Promise<void> {
  await call('POST', '/_dev/refuse-inserts', { table, user_id: userId });
}

/** A new confirmed account with no profile: signs up, then follows the confirmation mail. */
export async function newAccount(label: string, metadata: object = { name: label }): Promise<Account> {
  const email = uniqueEmail(label);
  const password = 'Prueba-12345';
  await call('POST', '/auth/v1/signup', { email, password, data: metadata });
  const link = (await mailsTo(email))[0]?.link;
  const tokenHash = link && new URL(link).searchParams.get('token_hash');
  if (!tokenHash) throw new Error(`no confirmation mail for ${email}`);
  const session = (await call('POST', '/auth/v1/verify', { token_hash: tokenHash, type: 'signup' })) as {
    access_token: string;
    user: { id: string };
  };
  return { email, password, userId: session.user.id, token: session.access_token };
}

/** Gives the account a business it owns, without a staff profile there; returns the business id. */
export async function addBusiness(account: Account, name: string, fields: object = {}): Promise<string> {
  return insertAs(account, 'businesses', { owner_id: account.userId, name, ...fields });
}

/** Gives the account a business it owns and a staff profile there (owner unless `role` says otherwise). */
export async function addBusinessProfile(
  account: Account,
  name: string,
  options: { role?: string; business?: object } = {},
): Promise<string> {
  const businessId = await addBusiness(account, name, options.business);
  return insertAs(account, 'app_users', {
    auth_uid: account.userId, business_id: businessId, name: 'Prueba', role: options.role ?? 'owner', email: account.email, is_active: true,
  });
}

/** Gives the account a supplier company it owns and its owner profile there; returns the profile id. */
export async function addSupplierProfile(account: Account, name: string, role = 'owner'): Promise<string> {
  const supplierId = await insertAs(account, 'suppliers', {
    owner_id: account.userId, name, business_type: 'distribuidor', province: 'Santo Domingo', phone: '809-555-0100',
    email: account.email, status: 'active', is_operating: false,
  });
  return insertAs(account, 'supplier_users', {
    auth_uid: account.userId, supplier_id: supplierId, name: 'Prueba', role, email: account.email, is_active: true,
  });
}

/** The outbox, newest first. */
export async function outbox(): Promise<Mail[]> {
  return (await call('GET', '/_dev/mail.json')) as Mail[];
}

/** The newest mail of a kind ("signup", "recovery") sent to `to`; fails when there is none. */
export async function newestMail(to: string, type: string): Promise<Mail> {
  const mail = (await outbox()).find((m) => m.to === to && m.type === type);
  if (!mail) throw new Error(`no ${type} mail for ${to}`);
  return mail;
}

/** Signs up over the protocol with the confirmation link leading to `redirectTo`; nothing confirmed. */
export async function signUp(email: string, password: string, redirectTo: string, data: object = {}): Promise<void> {
  await call('POST', `/auth/v1/signup?redirect_to=${encodeURIComponent(redirectTo)}`, { email, password, data });
}

/** Where the pages keep the session in local storage (named after the backend's host). */
export const SESSION_KEY = `sb-${new URL(backendUrl).hostname.split('.')[0]}-auth-token`;

/** The session record a page stores after signing in, from a sign-in over the protocol. */
export async function sessionRecord(email: string, password = DEMO_PASSWORD): Promise<string> {
  return JSON.stringify(await call('POST', '/auth/v1/token?grant_type=password', { email, password }));
}
