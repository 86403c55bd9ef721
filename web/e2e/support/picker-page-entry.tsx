// Bundled by picker-page.ts (and the desktop suite): the location picker on its own, on a page of the pages' origin, with
// the form it reports to shown as JSON. Query: lat and lng start the picker at a stored position.
import { render } from 'preact';
import { useState } from 'preact/hooks';
import { LocationPicker } from '../../src/onboarding/LocationPicker';
import { DEFAULT_MAP_CENTER } from '../../src/onboarding/onboarding-form';

function PickerPage() {
  const query = new URLSearchParams(location.search);
  const [form, setForm] = useState({
    lat: Number(query.get('lat') ?? DEFAULT_MAP_CENTER.lat),
    lng: Number(query.get('lng') ?? DEFAULT_MAP_CENTER.lng),
    sector: '',
    address: '',
  });
  const [shown, setShown] = useState(true);
  const update = (patch: Partial<typeof form>) => setForm((current) => ({ ...current, ...patch }));
  return (
    <main style="max-width:56rem;margin:0 auto;padding:1.5rem">
      <button
        type="button"
        data-testid="toggle-picker"
        onClick={() => {
          if (!shown) performance.mark('picker-shown');
          setShown(!shown);
        }}
      >
        {shown ? 'Ocultar' : 'Mostrar'}
      </button>
      {shown && (
        <LocationPicker
          lat={form.lat}
          lng={form.lng}
          sector={form.sector}
          address={form.address}
          onPosition={(lat, lng) => update({ lat, lng })}
          onSector={(sector) => update({ sector })}
          onAddress={(address) => update({ address })}
        />
      )}
      <output data-testid="form" style="display:block;margin-top:1rem;font:12px monospace">
        {JSON.stringify(form)}
      </output>
    </main>
  );
}

function show() {
  // The document's own not-found screen makes way for the picker.
  document.getElementById('app')?.remove();
  const root = document.createElement('div');
  document.body.append(root);
  // The benchmark times the map from here.
  performance.mark('picker-shown');
  render(<PickerPage />, root);
}

// An init script runs before the body exists; a script a driver runs comes after.
if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', show);
else show();
