import { MapPin } from 'lucide-preact';
import { LocationPicker } from './LocationPicker';
import { StepHeading } from './StepHeading';
import type { StepProps } from './step-props';

/** Step 3: where the business is, on the map and in words; the fields work without the map. */
export function LocationStep({ form, update }: StepProps) {
  return (
    <div>
      <StepHeading
        title="Ubicación del Negocio"
        icon={MapPin}
        line="Marca la ubicación exacta de tu negocio en el mapa"
      />
      <LocationPicker
        lat={form.lat}
        lng={form.lng}
        sector={form.sector}
        address={form.address}
        onPosition={(lat, lng) => update({ lat, lng })}
        onSector={(sector) => update({ sector })}
        onAddress={(address) => update({ address })}
      />
    </div>
  );
}
