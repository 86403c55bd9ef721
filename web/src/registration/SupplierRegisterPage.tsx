import { Building2, Factory, Mail, MapPin, Phone, Tag } from 'lucide-preact';
import type { TargetedEvent } from 'preact';
import { useRef, useState } from 'preact/hooks';
import { FIELD, FieldError, FieldIcon, SubmitButton, TextField, type Icon } from '../ui/form';
import { GradientBackground } from '../ui/GradientBackground';
import { ScreenTopBar } from '../ui/ScreenTopBar';
import { SUPPLIER_PROVINCES } from './supplier-provinces';
import {
  supplierErrors,
  supplierFieldError,
  type SupplierErrors,
  type SupplierField,
  type SupplierValues,
} from './supplier-schema';
import { SUPPLIER_BUSINESS_TYPES } from './supplier-types';
import { useSupplierRegistration } from './use-supplier-registration';

const EMPTY: SupplierValues = { name: '', business_type: '', province: '', phone: '', email: '' };
const TYPE_OPTIONS = SUPPLIER_BUSINESS_TYPES;
const PROVINCE_OPTIONS = SUPPLIER_PROVINCES.map((name) => ({ value: name, label: name }));

/** The text fields, in form order (the drop-downs stand between the first two). */
const TEXT_FIELDS = ['name', 'phone', 'email'] as const;
type TextKey = (typeof TEXT_FIELDS)[number];

/** Supplier registration: a signed-in user's company and owner profile, then its onboarding. */
export function SupplierRegisterPage() {
  const [values, setValues] = useState<SupplierValues>(EMPTY);
  const [errors, setErrors] = useState<SupplierErrors>({});
  const [submitted, setSubmitted] = useState(false);
  const registration = useSupplierRegistration();
  const inputs = { name: useRef<HTMLInputElement>(null), phone: useRef<HTMLInputElement>(null), email: useRef<HTMLInputElement>(null) };

  const store = (field: SupplierField, value: string, check: boolean) => {
    setValues((current) => ({ ...current, [field]: value }));
    if (check) setErrors((current) => ({ ...current, [field]: supplierFieldError(field, value) ?? undefined }));
  };
  // Text fields are checked again on each change once the form has been submitted; a drop-down
  // is checked the moment a choice is made.
  const typeText = (field: TextKey) => (value: string) => store(field, value, submitted);
  const choose = (field: 'business_type' | 'province') => (value: string) => store(field, value, true);

  const submit = (event: TargetedEvent<HTMLFormElement>) => {
    event.preventDefault();
    const found = supplierErrors(values);
    setErrors(found);
    setSubmitted(true);
    const firstText = TEXT_FIELDS.find((field) => found[field]);
    if (firstText) inputs[firstText].current?.focus();
    if (Object.keys(found).length === 0) void registration.submit(values);
  };

  return (
    <GradientBackground variant="supplier">
      <ScreenTopBar back="/select-profile" />
      <main class="mx-auto w-full max-w-lg animate-fade-up px-5 pb-10 [animation-duration:0.5s]">
        <div class="rounded-2xl border border-border bg-card/80 p-6 shadow-xl shadow-black/5 backdrop-blur-xl sm:p-8 dark:shadow-black/30">
          <div class="flex flex-col items-center text-center">
            <span
              data-fixed-theme
              class="flex size-14 items-center justify-center rounded-2xl bg-gradient-to-br from-blue-600 to-cyan-500 text-white shadow-lg shadow-cyan-500/25"
            >
              <Factory class="size-7" aria-hidden="true" />
            </span>
            <h1 class="mt-4 text-2xl font-bold tracking-tight sm:text-3xl">Registrar Empresa</h1>
            <p class="mt-1 text-sm text-muted-foreground">Configura tu perfil de proveedor para comenzar</p>
          </div>
          <form class="mt-8 space-y-5" onSubmit={submit}>
            <TextField id="name" label="Nombre de la empresa" icon={Building2} autocomplete="organization" placeholder="Almacén El Gallo" value={values.name} onValue={typeText('name')} error={errors.name} inputRef={inputs.name} />
            <Select id="business_type" label="Tipo de empresa" icon={Tag} placeholder="Selecciona el tipo" options={TYPE_OPTIONS} value={values.business_type} error={errors.business_type} onValue={choose('business_type')} />
            <Select id="province" label="Provincia" icon={MapPin} placeholder="Selecciona una provincia" options={PROVINCE_OPTIONS} value={values.province} error={errors.province} onValue={choose('province')} />
            <TextField id="phone" label="Teléfono" icon={Phone} type="tel" autocomplete="tel" placeholder="809-000-0000" value={values.phone} onValue={typeText('phone')} error={errors.phone} inputRef={inputs.phone} />
            <TextField id="email" label="Correo electrónico" icon={Mail} type="email" autocomplete="email" placeholder="ventas@tuempresa.com" value={values.email} onValue={typeText('email')} error={errors.email} inputRef={inputs.email} />
            <SubmitButton busy={registration.busy} busyLabel="Creando empresa..." tone="supplier">
              Crear empresa
            </SubmitButton>
          </form>
        </div>
      </main>
    </GradientBackground>
  );
}

interface SelectProps {
  id: 'business_type' | 'province';
  label: string;
  icon: Icon;
  placeholder: string;
  options: readonly { value: string; label: string }[];
  value: string;
  error?: string;
  onValue: (value: string) => void;
}

/** A drop-down that shows its placeholder until a choice is made and offers no way back to it. */
function Select({ id, label, icon, placeholder, options, value, error, onValue }: SelectProps) {
  const messageId = `${id}-error`;
  return (
    <div class="space-y-2">
      <label for={id} class="text-sm font-medium">
        {label}
      </label>
      <FieldIcon icon={icon}>
        <select
          id={id}
          name={id}
          value={value}
          onChange={(event) => onValue(event.currentTarget.value)}
          aria-invalid={error ? true : undefined}
          aria-describedby={error ? messageId : undefined}
          class={`${FIELD} cursor-pointer ${value === '' ? 'text-muted-foreground' : ''}`}
        >
          <option value="" disabled hidden>
            {placeholder}
          </option>
          {options.map((option) => (
            <option key={option.value} value={option.value} class="text-foreground">
              {option.label}
            </option>
          ))}
        </select>
      </FieldIcon>
      {error && <FieldError id={messageId} text={error} />}
    </div>
  );
}
