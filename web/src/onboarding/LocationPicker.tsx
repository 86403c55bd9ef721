import { LoaderCircle, MapPin, Navigation, Search } from 'lucide-preact';
import { useState } from 'preact/hooks';
import { FIELD, FieldIcon } from '../ui/form';
import { LocationFields } from './LocationFields';
import { DEFAULT_MAP_CENTER } from './onboarding-form';
import { useLocationMap } from './use-location-map';

export interface LocationPickerProps {
  /** The form's position; the default centre when the business has none yet. */
  lat?: number;
  lng?: number;
  sector: string;
  address: string;
  onPosition: (lat: number, lng: number) => void;
  onSector: (sector: string) => void;
  onAddress: (address: string) => void;
}

/**
 * Places the business on the map (drag, click, search or the device's position) and takes its
 * sector and exact address. The address label over the map is only shown, never put in the form.
 */
export function LocationPicker(props: LocationPickerProps) {
  const { sector, address, onSector, onAddress } = props;
  const [initial] = useState(() => ({
    lat: props.lat ?? DEFAULT_MAP_CENTER.lat,
    lng: props.lng ?? DEFAULT_MAP_CENTER.lng,
  }));
  const [search, setSearch] = useState('');
  const map = useLocationMap({ initial, onPosition: props.onPosition });

  return (
    <div class="space-y-4">
      <SearchRow value={search} onValue={setSearch} onSearch={() => map.searchAddress(search)} />
      {/* The map is dark in both themes, and so is what lies over it. */}
      <div
        data-map-frame=""
        data-fixed-theme=""
        class="relative h-[300px] overflow-hidden rounded-xl border border-border bg-[#1d1d1f] md:h-[400px]"
      >
        <div ref={map.mapElement} class="absolute inset-0" />
        {map.mapLoading && (
          <div class="absolute inset-0 z-10 flex items-center justify-center bg-[#1d1d1f]" role="status">
            <LoaderCircle class="size-8 animate-spin text-primary" aria-hidden="true" />
            <span class="sr-only">Cargando mapa...</span>
          </div>
        )}
        {!map.mapLoading && map.error && (
          <div
            role="alert"
            class="absolute inset-x-0 top-0 z-10 bg-red-600 px-4 py-2 text-sm font-medium text-white shadow-md"
          >
            {map.error}
          </div>
        )}
        {map.label && (
          <div
            data-address-label=""
            class="absolute bottom-3 left-3 z-10 flex max-w-[calc(100%-5.5rem)] items-start gap-2 rounded-lg border border-white/10 bg-[#1d1d1f]/90 px-3 py-2 text-xs text-white shadow-lg backdrop-blur"
          >
            <MapPin class="mt-px size-4 shrink-0 text-primary" aria-hidden="true" />
            <span class="line-clamp-2">{map.label}</span>
          </div>
        )}
        <button
          type="button"
          aria-label="Usar mi ubicación"
          disabled={map.locating}
          aria-busy={map.locating}
          onClick={map.useMyLocation}
          class="absolute right-3 bottom-3 z-10 inline-flex size-11 cursor-pointer items-center justify-center rounded-full bg-white text-[#1d1d1f] shadow-lg transition hover:bg-gray-100 focus-visible:ring-3 focus-visible:ring-primary/50 focus-visible:outline-none disabled:cursor-not-allowed disabled:opacity-70"
        >
          {map.locating ? (
            <LoaderCircle class="size-5 animate-spin" aria-hidden="true" />
          ) : (
            <Navigation class="size-5" aria-hidden="true" />
          )}
        </button>
      </div>
      <LocationFields sector={sector} address={address} onSector={onSector} onAddress={onAddress} />
    </div>
  );
}

interface SearchRowProps {
  value: string;
  onValue: (value: string) => void;
  onSearch: () => void;
}

function SearchRow({ value, onValue, onSearch }: SearchRowProps) {
  return (
    <div class="flex gap-2">
      <div class="flex-1">
        <FieldIcon icon={Search}>
          <input
            type="text"
            name="location-search"
            aria-label="Buscar dirección o lugar"
            placeholder="Buscar dirección o lugar..."
            value={value}
            onInput={(event) => onValue(event.currentTarget.value)}
            onKeyDown={(event) => {
              // Inside the wizard's form Enter would submit it; here it searches.
              if (event.key !== 'Enter') return;
              event.preventDefault();
              onSearch();
            }}
            class={FIELD}
          />
        </FieldIcon>
      </div>
      <button
        type="button"
        aria-label="Buscar"
        onClick={onSearch}
        class="inline-flex size-11 shrink-0 cursor-pointer items-center justify-center rounded-lg border border-input bg-background/60 text-foreground shadow-xs transition hover:bg-muted focus-visible:ring-3 focus-visible:ring-primary/25 focus-visible:outline-none"
      >
        <Search class="size-4" aria-hidden="true" />
      </button>
    </div>
  );
}
