// The shell's link opener: "_blank" links to web, mail and telephone addresses go to the native
// side, which hands them to the system's default handler instead of replacing the window's page.

/** Addresses worth asking the native side about; it checks them again before opening any. */
const OPENED = /^(https?:\/\/|mailto:|tel:)/;

/** An element as far as the walk needs it; `href` is not a string on SVG anchors. */
type Walked = Pick<Element, 'localName' | 'parentElement'> & { href?: unknown; target?: unknown };

/**
 * The address a click on `target` should open natively, or null to let the click take its course.
 * The walk stops at the first anchor, whatever it holds.
 */
export function addressToOpen(target: EventTarget | null): string | null {
  let element = target as Walked | null;
  while (element && element.localName !== 'a') element = element.parentElement;
  if (!element) return null;
  const href = typeof element.href === 'string' ? element.href : '';
  return href && OPENED.test(href) && element.target === '_blank' ? href : null;
}

/** Watches clicks on the body (once it exists) and sends matching addresses to `open`. */
export function openLinksNatively(doc: Document, open: (address: string) => Promise<unknown>): void {
  const onClick = (event: Event) => {
    const address = addressToOpen(event.target);
    if (address === null) return;
    event.preventDefault();
    open(address).catch(() => {});
  };
  const listen = () => doc.body && doc.body.addEventListener('click', onClick);
  if (doc.readyState === 'interactive' || doc.readyState === 'complete') listen();
  else doc.addEventListener('DOMContentLoaded', listen);
}
