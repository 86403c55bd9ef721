// Invitation tokens of invited collaborators: where the screen finds one, the local check it
// passes, and the addresses built from it.

/** What a token that passed the local check stands for. */
export interface InvitationSummary {
  role: string;
  position_name: string;
  /** Shown on the invitation card; the local check cannot know it. */
  business_name?: string;
}

export const INVALID_TOKEN = 'Token de invitacion invalido';
export const INVALID_LINK = 'Enlace de invitación inválido';
export const CHECK_FAILED = 'Error al validar la invitación';

/** Shortest token (after trimming) the local check accepts. */
const MIN_TOKEN_LENGTH = 8;
/** A bare identifier: 36 hexadecimal digits or hyphens, in any order. */
const BARE_IDENTIFIER = /^[0-9a-fA-F-]{36}$/;

function absoluteUrl(text: string): URL | null {
  try {
    return new URL(text);
  } catch {
    return null;
  }
}

/**
 * The token in pasted text: a link's "invite" parameter, else its "token" parameter; a text that
 * is not a link counts only as a bare 36-character identifier (trimmed). A link without either
 * parameter yields nothing, even when it would pass as an identifier.
 */
export function extractInviteToken(text: string): string | null {
  const url = absoluteUrl(text);
  if (url) return url.searchParams.get('invite') || url.searchParams.get('token') || null;
  const trimmed = text.trim();
  return BARE_IDENTIFIER.test(trimmed) ? trimmed : null;
}

/** The local check: a token of 8 or more characters (trimmed) is taken as an employee's invitation. */
export function checkInviteToken(token: string | null | undefined): { summary: InvitationSummary } | { error: string } {
  if (!token || token.trim().length < MIN_TOKEN_LENGTH) return { error: INVALID_TOKEN };
  return { summary: { role: 'employee', position_name: 'Colaborador' } };
}

/**
 * The value after the first "token=" (anywhere, also inside a longer word) that is followed by
 * something other than "&", up to the next "&"; taken as it stands, without decoding.
 */
export function tokenFromReturnTo(returnTo: string | null): string | null {
  return returnTo === null ? null : (/token=([^&]+)/.exec(returnTo)?.[1] ?? null);
}

/** What the address hands the screen when it opens: whether to choose "Colaborador", and a token to check. */
export function inviteFromAddress(invite: string | null, returnTo: string | null): { collaborator: boolean; token: string | null } {
  if (invite) return { collaborator: true, token: invite };
  if (returnTo?.includes('/join-team')) return { collaborator: true, token: tokenFromReturnTo(returnTo) };
  return { collaborator: false, token: null };
}

/** The token a submission uses: the "invite" parameter, the pasted link, then "returnTo". */
export function submissionToken(invite: string | null, linkText: string, returnTo: string | null): string | null {
  return invite || extractInviteToken(linkText) || tokenFromReturnTo(returnTo);
}

/** Where the confirmation mail leads: the callback, whose "next" names the acceptance page, encoded as a whole. */
export function inviteRedirect(origin: string, token: string): string {
  return `${origin}/auth/callback?next=${encodeURIComponent(`/accept-invite?token=${token}`)}`;
}

/** The sign-in link under the collaborator form: back to the acceptance page after signing in. */
export function signInHref(token: string | null): string {
  return `/login?returnTo=${encodeURIComponent(`/accept-invite?token=${token ?? ''}`)}`;
}
