import { MapPin, Store } from 'lucide-preact';
import { TextField } from '../ui/form';

export interface LocationFieldsProps {
  sector: string;
  address: string;
  onSector: (sector: string) => void;
  onAddress: (address: string) => void;
}

/** The sector and exact address of the business, typed by the owner, and the hint under them. */
export function LocationFields({ sector, address, onSector, onAddress }: LocationFieldsProps) {
  return (
    <div class="space-y-4">
      <div class="grid gap-4 md:grid-cols-2">
        <TextField
          id="sector"
          label="Sector / Barrio"
          icon={Store}
          placeholder="Ej: Villa Mella, Los Alcarrizos..."
          value={sector}
          onValue={onSector}
        />
        <TextField
          id="address"
          label="Dirección Exacta"
          icon={MapPin}
          placeholder="Calle, número, referencia..."
          value={address}
          onValue={onAddress}
        />
      </div>
      <p class="text-xs text-muted-foreground">
        💡 Arrastra el marcador o haz clic en el mapa para ubicar tu negocio con precisión
      </p>
    </div>
  );
}
