import { location, navigate } from '../router';
import { AuthFooter } from '../ui/AuthFooter';
import { LogoTile } from '../ui/Brand';
import { GradientBackground } from '../ui/GradientBackground';
import { ScreenTopBar } from '../ui/ScreenTopBar';
import { CollaboratorForm } from './CollaboratorForm';
import { signInHref, submissionToken } from './invite-token';
import { KIND_LOOKS, KindSelection } from './KindSelection';
import { useCollaboratorSignUp } from './use-collaborator-sign-up';
import { useInvitation } from './use-invitation';

/** Account registration: the choice of kind, and the whole sign-up of an invited collaborator. */
export function RegisterPage() {
  const query = new URLSearchParams(location.value.search);
  const invite = query.get('invite');
  const returnTo = query.get('returnTo');
  const invitation = useInvitation(invite, returnTo);
  const signUp = useCollaboratorSignUp(() => submissionToken(invite, invitation.linkText, returnTo));
  const { kind, summary } = invitation;
  const joining = kind === 'collaborator' && summary !== null;

  return (
    <GradientBackground variant={kind === 'supplier' ? 'supplier' : 'business'}>
      <ScreenTopBar back="/app-entry" />
      <main class="mx-auto w-full max-w-5xl px-5 pb-10">
        <div class="flex flex-col items-center text-center">
          <LogoTile glow={kind ? KIND_LOOKS[kind].glow : undefined} />
          <h1 class="mt-6 text-3xl font-bold tracking-tight sm:text-4xl">Crear Cuenta</h1>
          <p class="mt-2 text-muted-foreground">
            {joining ? 'Completa tu registro para unirte al equipo' : 'Selecciona tu tipo de usuario para empezar'}
          </p>
        </div>
        {/* Keyed by view, so the content fades and slides in again when the view changes. */}
        <div key={joining ? 'join' : 'choose'} class="mt-10 animate-fade-up [animation-duration:0.4s]">
          {joining ? (
            <CollaboratorForm
              summary={summary}
              submitting={signUp.submitting}
              onSubmit={(form) => void signUp.submit(form)}
              signInHref={signInHref(invitation.token ?? invite)}
            />
          ) : (
            <KindSelection
              kind={kind}
              onChoose={invitation.choose}
              onContinue={(path) => navigate(path)}
              invitation={{
                text: invitation.linkText,
                onText: invitation.typeLink,
                checking: invitation.checking,
                error: invitation.error,
                onValidate: invitation.validateLink,
              }}
            />
          )}
        </div>
        <AuthFooter />
      </main>
    </GradientBackground>
  );
}
