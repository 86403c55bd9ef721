// The web inboxes "Abrir Correo" can open, by the domain of the address the user typed.

/** Mail domain (lower case) → the web address of that service's inbox. */
export const WEBMAIL_BY_DOMAIN: Readonly<Record<string, string>> = {
  'gmail.com': 'https://mail.google.com/',
  'googlemail.com': 'https://mail.google.com/',
  'outlook.com': 'https://outlook.live.com/mail/',
  'hotmail.com': 'https://outlook.live.com/mail/',
  'yahoo.com': 'https://mail.yahoo.com/',
  'icloud.com': 'https://www.icloud.com/mail/',
};

/**
 * The inbox for an e-mail address, or null for a domain without an entry. Only the text after
 * the "@" is lower-cased; nothing is trimmed.
 */
export function webmailFor(email: string): string | null {
  const at = email.indexOf('@');
  if (at < 0) return null;
  const domain = email.slice(at + 1).toLowerCase();
  return Object.prototype.hasOwnProperty.call(WEBMAIL_BY_DOMAIN, domain) ? (WEBMAIL_BY_DOMAIN[domain] ?? null) : null;
}
