import { MapPin } from 'lucide-preact';
import { LocationFields } from './LocationFields';
import { StepHeading } from './StepHeading';
import type { StepProps } from './step-props';

/** Step 3: where the business is. The map comes with the location picker; the fields work without it. */
export function LocationStep({ form, update }: StepProps) {
  return (
    <div>
      <StepHeading
        title="Ubicación del Negocio"
        icon={MapPin}
        line="Marca la ubicación exacta de tu negocio en el mapa"
      />
      <LocationFields
        sector={form.sector}
        address={form.address}
        onSector={(sector) => update({ sector })}
        onAddress={(address) => update({ address })}
      />
    </div>
  );
}
