// The one pass of the e-mail link callback: complete the sign-in the link carries, then decide
// where the user goes. Kept apart from the screen, which only shows a waiting card.
import { createClient, type EmailOtpType } from '../backend';

export const CALLBACK_TARGETS = {
  login: '/login',
  authFailed: '/login?error=auth_failed',
  verificationFailed: '/login?error=verification_failed',
  dashboard: '/dashboard',
  onboarding: '/onboarding',
} as const;

/** The link's token kind as verify takes it: a sign-up confirmation is verified as "email". */
export function otpTypeFor(type: string): EmailOtpType {
  // Any other kind travels as it came; the service judges it.
  return (type === 'signup' ? 'email' : type) as EmailOtpType;
}

/** Whether the user's own business finished onboarding; a failed read (two rows, say) is a no. */
async function onboardingCompleted(userId: string): Promise<boolean> {
  const { data, error } = await createClient()
    .from('businesses')
    .select<{ onboarding_completed?: unknown }>('onboarding_completed')
    .eq('owner_id', userId)
    .maybeSingle();
  return !error && data?.onboarding_completed === true;
}

/**
 * Runs the callback for a page query ("?code=…" or "?token_hash=…&type=…") and gives the path to
 * go to, or null once `alive` says the screen was left (nothing is decided for a gone screen).
 * Only "code", "token_hash" and "type" are read; "next" and the rest are ignored.
 */
export async function completeCallback(search: string, alive: () => boolean = () => true): Promise<string | null> {
  const query = new URLSearchParams(search);
  const code = query.get('code');
  const tokenHash = query.get('token_hash');
  const type = query.get('type');
  const hasToken = Boolean(tokenHash && type);
  if (!code && !hasToken) return CALLBACK_TARGETS.login;

  const { auth } = createClient();
  if (code) {
    const { error } = await auth.exchangeCodeForSession(code);
    if (!alive()) return null;
    if (error) return CALLBACK_TARGETS.authFailed;
  }
  if (tokenHash && type) {
    const { error } = await auth.verifyOtp({ token_hash: tokenHash, type: otpTypeFor(type) });
    if (!alive()) return null;
    if (error) return CALLBACK_TARGETS.verificationFailed;
  }
  const { data } = await auth.getUser();
  if (!alive()) return null;
  if (!data.user) return CALLBACK_TARGETS.login;
  const completed = await onboardingCompleted(data.user.id);
  if (!alive()) return null;
  return completed ? CALLBACK_TARGETS.dashboard : CALLBACK_TARGETS.onboarding;
}
