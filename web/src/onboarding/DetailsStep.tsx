import { Clock, Phone, Store } from 'lucide-preact';
import { TextField } from '../ui/form';
import { StepHeading } from './StepHeading';
import type { StepProps } from './step-props';

// No format check on the phone or the hours, and the closing hour is not compared with the opening.
/** Step 2: the business's public details. */
export function DetailsStep({ form, update }: StepProps) {
  return (
    <div>
      <StepHeading title="Detalles del Negocio" line="Información pública para tus clientes" />
      <div class="space-y-5">
        <TextField
          id="businessName"
          label="Nombre del Negocio"
          mark
          icon={Store}
          placeholder="Ej: Colmado La Esquina"
          value={form.businessName}
          onValue={(businessName) => update({ businessName })}
        />
        <div class="space-y-2">
          <label for="description" class="text-sm font-medium">
            Descripción (opcional)
          </label>
          <textarea
            id="description"
            name="description"
            rows={2}
            placeholder="Describe tu negocio brevemente..."
            value={form.description}
            onInput={(event) => update({ description: event.currentTarget.value })}
            class="w-full resize-none rounded-lg border border-input bg-background/60 px-3 py-2.5 text-sm shadow-xs transition-[border-color,box-shadow] outline-none placeholder:text-muted-foreground/70 focus-visible:border-primary focus-visible:ring-3 focus-visible:ring-primary/25"
          />
        </div>
        <TextField
          id="phone"
          label="Teléfono del Negocio/Pedidos"
          icon={Phone}
          type="tel"
          autocomplete="tel"
          placeholder="809-555-1234"
          value={form.phone}
          onValue={(phone) => update({ phone })}
          hint="Este será el número visible para que los clientes te contacten."
        />
        <div class="grid grid-cols-2 gap-4">
          <TextField
            id="openingHours"
            label="Hora de Apertura"
            icon={Clock}
            type="time"
            value={form.openingHours}
            onValue={(openingHours) => update({ openingHours })}
          />
          <TextField
            id="closingHours"
            label="Hora de Cierre"
            icon={Clock}
            type="time"
            value={form.closingHours}
            onValue={(closingHours) => update({ closingHours })}
          />
        </div>
      </div>
    </div>
  );
}
