import type { Page } from '@playwright/test';
import { DEMO_PASSWORD, SESSION_KEY, sessionRecord } from './backend';

/**
 * Leaves the page's origin signed in as `email`, as a sign-in on screen would, without going
 * through a screen that moves on by itself. A quiet document of the origin holds the storage.
 */
export async function storeSignedIn(page: Page, email: string, password = DEMO_PASSWORD): Promise<void> {
  const record = await sessionRecord(email, password);
  await page.goto('/404.html');
  await page.evaluate(([key, value]) => localStorage.setItem(key, value), [SESSION_KEY, record] as const);
}
