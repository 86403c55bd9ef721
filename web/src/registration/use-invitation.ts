import { useEffect, useState } from 'preact/hooks';
import type { AccountKind } from './account-kinds';
import {
  CHECK_FAILED,
  checkInviteToken,
  extractInviteToken,
  INVALID_LINK,
  inviteFromAddress,
  type InvitationSummary,
} from './invite-token';

/** The chosen kind and the invitation of "/register", fed by the address and the invitation panel. */
export function useInvitation(invite: string | null, returnTo: string | null) {
  const [kind, setKind] = useState<AccountKind | null>(null);
  const [linkText, setLinkText] = useState('');
  const [summary, setSummary] = useState<InvitationSummary | null>(null);
  /** The token that passed the check, for the sign-in link. */
  const [token, setToken] = useState<string | null>(null);
  const [checking, setChecking] = useState(false);
  const [error, setError] = useState<string | null>(null);

  // A local check: it ends before the spinner could show, but the states follow the same steps.
  const validate = (candidate: string | null) => {
    setChecking(true);
    setError(null);
    try {
      const outcome = checkInviteToken(candidate);
      if ('error' in outcome) setError(outcome.error);
      else {
        setSummary(outcome.summary);
        setToken(candidate);
      }
    } catch {
      setError(CHECK_FAILED);
    } finally {
      setChecking(false);
    }
  };

  useEffect(() => {
    const handed = inviteFromAddress(invite, returnTo);
    if (!handed.collaborator) return;
    setKind('collaborator');
    if (handed.token !== null) validate(handed.token);
  }, [invite, returnTo]);

  const validateLink = () => {
    const found = extractInviteToken(linkText);
    if (found) validate(found);
    else setError(INVALID_LINK);
  };

  const typeLink = (text: string) => {
    setLinkText(text);
    setError(null);
  };

  return { kind, choose: setKind, linkText, typeLink, summary, token, checking, error, validateLink };
}
