import { Clock, FileText, MapPin, PartyPopper } from 'lucide-preact';
import type { Icon } from '../ui/form/FieldIcon';
import { BRAND_TEXT } from '../ui/form/styles';

/** "Hola, " and the first word of the owner's name, or "Hola 👋" without a name. */
export function greeting(ownerName: string): string {
  return ownerName === '' ? 'Hola 👋' : `Hola, ${ownerName.split(' ')[0]} 👋`;
}

/** Step 0: the welcome. */
export function WelcomeStep({ ownerName }: { ownerName: string }) {
  return (
    <div class="flex flex-col items-center py-4 text-center">
      <span class="pop-in flex size-20 items-center justify-center rounded-2xl bg-primary/15 shadow-lg shadow-primary/20">
        <PartyPopper class={`size-10 ${BRAND_TEXT}`} aria-hidden="true" />
      </span>
      <h2 class="mt-6 text-2xl font-bold tracking-tight sm:text-3xl">Bienvenido a Mercavo</h2>
      <p class="mt-3 text-lg font-medium">{greeting(ownerName)}</p>
      <p class="mt-2 max-w-md text-sm text-muted-foreground">
        En los siguientes pasos vamos a configurar tu negocio para conectar con proveedores y clientes.
      </p>
      <ul class="mt-8 flex flex-wrap justify-center gap-3">
        <Caption icon={Clock} text="5 minutos" />
        <Caption icon={FileText} text="Información básica" />
        <Caption icon={MapPin} text="Ubicación exacta" />
      </ul>
    </div>
  );
}

function Caption({ icon: Glyph, text }: { icon: Icon; text: string }) {
  return (
    <li class="inline-flex items-center gap-1.5 rounded-full border border-border bg-card/60 px-3 py-1.5 text-xs text-muted-foreground">
      <Glyph class={`size-3.5 ${BRAND_TEXT}`} aria-hidden="true" />
      {text}
    </li>
  );
}
