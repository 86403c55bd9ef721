import { ArrowRight, Building2, Truck } from 'lucide-preact';
import type { ComponentType } from 'preact';
import { LogoTile, Wordmark } from '../ui/Brand';
import { BRAND_TEXT } from '../ui/form';
import { Link } from '../ui/Link';
import { ThemeToggle } from '../ui/ThemeToggle';
import {
  BUSINESS_FEATURES,
  SUPPLIER_FEATURES,
  VALUE_POINTS,
  type Feature,
} from './app-entry-content';

/** Entry page: presents the platform and leads to sign-in or registration. */
export function AppEntryPage() {
  return (
    <div class="relative min-h-screen overflow-x-clip">
      <Glows />
      <Header />
      <main class="relative mx-auto w-full max-w-5xl px-6 pt-14 md:max-lg:px-5 pb-10 md:pt-20">
        <Hero />
        <div class="mt-14 grid animate-fade-up gap-5 [animation-delay:0.15s] md:max-lg:gap-4 md:grid-cols-2">
          <AudienceCard
            palette={BUSINESS}
            icon={Building2}
            title="Para Negocios"
            line="Colmados, tiendas y comercios"
            badge="NEGOCIO"
            features={BUSINESS_FEATURES}
            action="Registrar negocio"
          />
          <AudienceCard
            palette={SUPPLIER}
            icon={Truck}
            title="Para Proveedores"
            line="Distribuidores y mayoristas"
            badge="PROVEEDOR"
            features={SUPPLIER_FEATURES}
            action="Registrar empresa"
          />
        </div>
        <ValuePoints />
        {/* The year is fixed: this line is not the shared footer that follows the clock. */}
        <footer class="mt-14 border-t border-border pt-6 text-center text-xs text-muted-foreground">
          © 2025 Mercavo · Varnel Solutions
        </footer>
      </main>
    </div>
  );
}

/**
 * Discs of 500, 400 and 300 px blurred by 120, 110 and 90 px, drawn as gradients over each blur's
 * reach around the same centres.
 */
function Glows() {
  return (
    <div aria-hidden="true" class="pointer-events-none fixed inset-0 -z-0 overflow-hidden">
      <div class="soft-glow absolute -top-[400px] -left-[400px] size-[940px] [--glow-alpha:7%] [--glow-color:var(--primary)]" />
      <div class="soft-glow absolute top-[calc(100%/3-200px)] -right-[340px] size-[800px] [--glow-alpha:6%] [--glow-color:var(--color-blue-500)]" />
      <div class="soft-glow absolute -bottom-[260px] left-1/2 size-[580px] -translate-x-1/2 [--glow-alpha:4%] [--glow-color:var(--primary)]" />
    </div>
  );
}

function Header() {
  return (
    <header class="sticky top-0 z-20 border-b border-border bg-background/70 backdrop-blur-xl">
      <div class="mx-auto flex h-16 w-full max-w-5xl items-center justify-between px-6">
        <div class="flex items-center gap-2.5">
          <LogoTile size="small" alt="Mercavo" />
          <div class="leading-tight">
            <p class="text-sm font-bold">
              <Wordmark />
            </p>
            <p class="text-[10px] text-muted-foreground">Plataforma Operativa</p>
          </div>
        </div>
        <ThemeToggle />
      </div>
    </header>
  );
}

function Hero() {
  return (
    <section class="animate-fade-up text-center">
      <span
        class={`inline-flex items-center gap-2 rounded-full border border-primary/30 bg-primary/10 px-3.5 py-1 text-xs font-medium ${BRAND_TEXT}`}
      >
        <span class="relative flex size-2">
          <span class="absolute inline-flex size-full animate-ping rounded-full bg-primary opacity-60" />
          <span class="relative inline-flex size-2 rounded-full bg-primary" />
        </span>
        Suite Profesional de Gestión Comercial
      </span>
      <h1 class="mx-auto mt-6 max-w-3xl text-4xl leading-[1.08] font-bold tracking-tight text-balance sm:text-5xl md:text-6xl">
        Tu negocio,{' '}
        <span class="bg-linear-to-r from-primary to-emerald-500 bg-clip-text whitespace-nowrap text-transparent">
          en control total
        </span>
      </h1>
      <p class="mx-auto mt-5 max-w-2xl text-base leading-relaxed text-pretty text-muted-foreground md:text-lg">
        Mercavo integra ventas, inventario, pedidos y entregas en una sola experiencia operativa
        optimizada para negocios locales y proveedores.
      </p>
      <div class="mt-9 flex flex-col items-stretch justify-center gap-3 sm:flex-row sm:items-center">
        <Link
          href="/login"
          class="group inline-flex h-12 items-center justify-center gap-2 rounded-xl bg-primary px-7 text-sm font-semibold text-[#052e16] shadow-lg shadow-primary/25 transition hover:brightness-110 active:scale-[0.97]"
        >
          Iniciar Sesión
          <ArrowRight class="size-4 transition-transform group-hover:translate-x-0.5" aria-hidden="true" />
        </Link>
        <Link
          href="/register"
          class="inline-flex h-12 items-center justify-center rounded-xl border border-border bg-card/60 px-7 text-sm font-semibold backdrop-blur transition hover:border-primary/40 hover:bg-muted active:scale-[0.97]"
        >
          Crear cuenta gratis
        </Link>
      </div>
    </section>
  );
}

interface Palette {
  card: string;
  tile: string;
  badge: string;
  icon: string;
  button: string;
}

const BUSINESS: Palette = {
  card: 'border-primary/25 hover:border-primary/55',
  tile: 'bg-primary/12 text-emerald-600 dark:text-primary ring-1 ring-primary/25',
  badge: `bg-primary/12 ${BRAND_TEXT}`,
  icon: 'text-emerald-600 dark:text-primary',
  button: `border-primary/35 bg-primary/10 ${BRAND_TEXT} hover:bg-primary/20`,
};

const SUPPLIER: Palette = {
  card: 'border-blue-500/25 hover:border-blue-500/55',
  tile: 'bg-blue-500/12 text-blue-600 dark:text-blue-400 ring-1 ring-blue-500/25',
  badge: 'bg-blue-500/12 text-blue-700 dark:text-blue-400',
  icon: 'text-blue-600 dark:text-blue-400',
  button: 'border-blue-500/35 bg-blue-500/10 text-blue-700 hover:bg-blue-500/20 dark:text-blue-300',
};

interface AudienceCardProps {
  palette: Palette;
  icon: ComponentType<{ class?: string }>;
  title: string;
  line: string;
  badge: string;
  features: readonly Feature[];
  action: string;
}

function AudienceCard({ palette, icon: Icon, title, line, badge, features, action }: AudienceCardProps) {
  return (
    <article
      class={`flex flex-col rounded-2xl border bg-card/70 p-6 shadow-sm backdrop-blur transition-colors md:max-lg:p-5 ${palette.card}`}
    >
      <div class="flex items-start justify-between gap-3">
        <div class={`flex size-11 shrink-0 items-center justify-center rounded-xl ${palette.tile}`}>
          <Icon class="size-5" />
        </div>
        <span class={`rounded-full px-2.5 py-1 text-[10px] font-bold tracking-wider ${palette.badge}`}>
          {badge}
        </span>
      </div>
      <h2 class="mt-4 text-lg font-semibold">{title}</h2>
      <p class="text-sm text-muted-foreground">{line}</p>
      <ul class="mt-5 mb-7 grid grid-cols-2 gap-x-3 gap-y-3 md:max-lg:grid-cols-[auto_auto] md:max-lg:justify-between">
        {features.map(({ icon: FeatureIcon, label }) => (
          <li key={label} class="flex items-center gap-2 text-sm md:max-lg:text-xs">
            <FeatureIcon class={`size-4 shrink-0 ${palette.icon}`} aria-hidden="true" />
            {label}
          </li>
        ))}
      </ul>
      <Link
        href="/register"
        class={`group mt-auto inline-flex h-11 items-center justify-center gap-2 rounded-xl border text-sm font-semibold transition active:scale-[0.98] ${palette.button}`}
      >
        {action}
        <ArrowRight class="size-4 transition-transform group-hover:translate-x-0.5" aria-hidden="true" />
      </Link>
    </article>
  );
}

function ValuePoints() {
  return (
    <section class="mt-12 grid animate-fade-up gap-4 [animation-delay:0.3s] sm:grid-cols-3">
      {VALUE_POINTS.map(({ icon: Icon, label, text }) => (
        <div key={label} class="rounded-xl border border-border bg-card/60 p-5 backdrop-blur">
          <div class="flex size-9 items-center justify-center rounded-lg bg-primary/10 text-emerald-600 dark:text-primary">
            <Icon class="size-[18px]" aria-hidden="true" />
          </div>
          <h3 class="mt-3 text-sm font-semibold">{label}</h3>
          <p class="mt-1 text-xs leading-relaxed text-muted-foreground">{text}</p>
        </div>
      ))}
    </section>
  );
}
