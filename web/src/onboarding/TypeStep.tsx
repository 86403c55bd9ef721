import { Store } from 'lucide-preact';
import { useEffect, useRef } from 'preact/hooks';
import { BRAND_TEXT, TextField } from '../ui/form';
import { BusinessTypeSelector } from './BusinessTypeSelector';
import { businessTypeLabel, OTHER_BUSINESS_TYPE } from './business-types';
import { StepHeading } from './StepHeading';
import type { StepProps } from './step-props';

/** Step 1: the kind of business, with the owner's own words for "otro". */
export function TypeStep({ form, update }: StepProps) {
  const other = form.businessType === OTHER_BUSINESS_TYPE;
  return (
    <div>
      <StepHeading
        title="¿Qué tipo de negocio tienes?"
        line="Esto nos ayuda a conectarte con los proveedores correctos"
      />
      {/* Choosing another type keeps the text typed for "otro". */}
      <BusinessTypeSelector selected={form.businessType} onSelect={(businessType) => update({ businessType })} />
      {other && (
        <CustomTypeField
          value={form.customBusinessType}
          onValue={(customBusinessType) => update({ customBusinessType })}
        />
      )}
      {!other && form.businessType !== '' && (
        <div
          class={`mt-4 flex items-center gap-2 rounded-lg border border-primary/30 bg-primary/10 p-3 text-sm font-medium ${BRAND_TEXT}`}
        >
          <Store class="size-4 shrink-0" aria-hidden="true" />
          {businessTypeLabel(form.businessType)}
        </div>
      )}
    </div>
  );
}

function CustomTypeField({ value, onValue }: { value: string; onValue: (value: string) => void }) {
  const input = useRef<HTMLInputElement>(null);
  useEffect(() => input.current?.focus(), []);
  return (
    // Opens from nothing: the row track grows as the field appears.
    <div class="grid grid-rows-[1fr] transition-[grid-template-rows,opacity] duration-300 ease-out starting:grid-rows-[0fr] starting:opacity-0">
      <div class="overflow-hidden p-1">
        <div class="mt-3">
          <TextField
            id="customBusinessType"
            label="Especifica el tipo de negocio"
            icon={Store}
            placeholder="Ej: Food Truck, Tienda de Artesanías..."
            value={value}
            onValue={onValue}
            inputRef={input}
          />
        </div>
      </div>
    </div>
  );
}
