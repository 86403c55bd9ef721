import type { Page } from '@playwright/test';

/**
 * Records every notice the page shows, as "kind: text", even one whose page is left a moment
 * later (a hand-off to the work area replaces the document before a poll could see it).
 */
export async function recordToasts(page: Page): Promise<string[]> {
  const seen: string[] = [];
  await page.exposeBinding('__recordToast', (_source, entry: string) => {
    seen.push(entry);
  });
  await page.addInitScript(() => {
    const record = (window as unknown as { __recordToast: (entry: string) => void }).__recordToast;
    new MutationObserver((changes) => {
      for (const change of changes) {
        for (const node of change.addedNodes) {
          if (!(node instanceof Element)) continue;
          for (const toast of [node, ...node.querySelectorAll('[data-toast]')]) {
            const kind = toast.getAttribute('data-toast');
            if (kind !== null) record(`${kind}: ${toast.textContent ?? ''}`);
          }
        }
      }
    }).observe(document, { childList: true, subtree: true });
  });
  return seen;
}
