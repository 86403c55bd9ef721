import { ExternalLink, LoaderCircle, TriangleAlert } from 'lucide-preact';
import { useEffect, useState } from 'preact/hooks';
import { settings } from '../settings';
import { bridgeTarget, type BridgeOrigins } from './bridge-target';

/** Pause before the hand-off, long enough for the card to paint. */
export const BRIDGE_DELAY_MS = 80;

/** Run-time environment values: the embedded pages carry none, so the built-in origin is used. */
const PAGE_ENV: Omit<BridgeOrigins, 'builtIn'> = {};

const NO_ORIGIN =
  'Configura NEXT_PUBLIC_DESKTOP_WEB_ORIGIN para habilitar rutas completas en desktop/APK.';

/** Forwards the window to the same path, query and fragment in the hosted web application. */
export function RemoteWebBridgePage() {
  // Worked out once: the address as the window showed it when the page first rendered.
  const [target] = useState(() =>
    bridgeTarget({ ...PAGE_ENV, builtIn: settings.webOrigin }, window.location),
  );
  const [error, setError] = useState<string | null>(null);

  useEffect(() => {
    if (target === null) {
      setError(NO_ORIGIN);
      return;
    }
    const timer = window.setTimeout(() => window.location.replace(target), BRIDGE_DELAY_MS);
    return () => window.clearTimeout(timer);
  }, [target]);

  return (
    <main
      data-fixed-theme=""
      class="flex min-h-screen items-center justify-center bg-[#0A0A0F] p-6 text-white"
    >
      <div class="flex w-full max-w-xl flex-col gap-4 rounded-2xl border border-[#2A2A3E] bg-[#141420] p-6 shadow-[0_4px_24px_rgb(0_0_0/0.4)]">
        <div class="flex items-center gap-3">
          {error ? (
            <TriangleAlert class="size-5 shrink-0 text-red-300" aria-hidden="true" />
          ) : (
            <LoaderCircle class="size-5 shrink-0 animate-spin text-[#6366f1]" aria-hidden="true" />
          )}
          <h1 class="text-lg font-semibold">Cargando experiencia completa</h1>
        </div>
        <p class="text-sm leading-relaxed text-gray-300">
          {error ??
            'Redirigiendo a la version completa de Mercavo para habilitar todas las rutas de negocio y proveedores.'}
        </p>
        {target && (
          <a
            href={target}
            class="inline-flex w-fit items-center gap-2 rounded-lg border border-[#333355] bg-[#1A1A2E] px-3 py-2 text-sm font-medium transition-colors hover:bg-[#202038]"
          >
            Abrir manualmente
            <ExternalLink class="size-4" aria-hidden="true" />
          </a>
        )}
      </div>
    </main>
  );
}
