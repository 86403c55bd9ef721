import { LoaderCircle, Plus } from 'lucide-preact';
import { GradientBackground } from '../ui/GradientBackground';
import { ScreenTopBar } from '../ui/ScreenTopBar';
import { ProfileCard } from './ProfileCard';
import { UNNAMED_BUSINESS } from './profiles';
import { businessBadge, supplierBadge } from './role-badges';
import { useProfileSelection } from './use-profile-selection';

const SUPPLIER_CAPTION = 'Empresas Proveedoras';
const UNNAMED_SUPPLIER = 'Proveedor';

/** Lists every business and supplier profile of the user as cards; the chosen one is recorded. */
export function SelectProfilePage() {
  const { business, supplier, loading, activating, choose } = useProfileSelection();

  if (loading) {
    return (
      <GradientBackground variant="business">
        <div class="flex min-h-screen items-center justify-center" role="status" aria-label="Cargando">
          <LoaderCircle class="size-8 animate-spin text-emerald-600 dark:text-primary" aria-hidden="true" />
        </div>
      </GradientBackground>
    );
  }

  const busy = activating !== null;
  return (
    <GradientBackground variant="business">
      {/* The entry page loads as a new document. */}
      <ScreenTopBar back="/app-entry/" reload />
      <main class="mx-auto w-full max-w-4xl animate-grow-in px-5 pb-12">
        <div class="text-center">
          <h1 class="text-4xl font-bold tracking-tight sm:text-5xl">Selecciona tu Perfil</h1>
          <p class="mt-3 text-muted-foreground">Tienes acceso a múltiples espacios de trabajo. Elige uno para comenzar.</p>
        </div>
        {business.length > 0 && (
          <ul class="mt-10 grid gap-4 md:grid-cols-2" aria-label="Negocios">
            {business.map((profile, index) => (
              <ProfileCard
                key={profile.id}
                kind="business"
                badge={businessBadge(profile.role)}
                title={profile.businesses?.name || UNNAMED_BUSINESS}
                person={profile.name}
                logoUrl={profile.businesses?.logo_url ?? null}
                index={index}
                active={activating === profile.id}
                disabled={busy}
                onChoose={() => void choose('business', profile.id)}
              />
            ))}
          </ul>
        )}
        {supplier.length > 0 && (
          <>
            {business.length > 0 ? <Divider /> : <LoneCaption />}
            <ul class="mt-6 grid gap-4 md:grid-cols-2" aria-label={SUPPLIER_CAPTION}>
              {supplier.map((profile, index) => (
                <ProfileCard
                  key={profile.id}
                  kind="supplier"
                  badge={supplierBadge(profile.role)}
                  title={profile.supplier?.name || UNNAMED_SUPPLIER}
                  person={profile.name}
                  logoUrl={profile.supplier?.logo_url ?? null}
                  index={index}
                  active={activating === profile.id}
                  disabled={busy}
                  onChoose={() => void choose('supplier', profile.id)}
                />
              ))}
            </ul>
          </>
        )}
        <div class="mt-10 flex animate-fade-in justify-center [animation-delay:0.4s] [animation-duration:0.5s]">
          {/* A plain anchor: supplier registration loads as a new document. */}
          <a
            href="/register/supplier/"
            class="inline-flex items-center gap-2 rounded-xl border border-blue-500/50 px-5 py-2.5 text-sm font-semibold text-blue-700 transition hover:border-blue-500 hover:bg-blue-500/10 dark:text-blue-300"
          >
            <Plus class="size-4" aria-hidden="true" />
            Registrar nuevo proveedor
          </a>
        </div>
      </main>
    </GradientBackground>
  );
}

const CAPTION = 'text-xs font-semibold tracking-[0.14em] text-muted-foreground uppercase';

function Divider() {
  return (
    <div class="mt-10 flex items-center gap-4" data-testid="supplier-divider">
      <div class="h-px flex-1 bg-border" />
      <span class={CAPTION}>{SUPPLIER_CAPTION}</span>
      <div class="h-px flex-1 bg-border" />
    </div>
  );
}

function LoneCaption() {
  return <p class={`mt-10 text-center ${CAPTION}`}>{SUPPLIER_CAPTION}</p>;
}
