import { Eye, EyeOff } from 'lucide-preact';
import type { ComponentChildren, Ref } from 'preact';
import { useState } from 'preact/hooks';
import { FieldIcon, type Icon } from './FieldIcon';
import { FIELD, REQUIRED_MARK } from './styles';

export interface TextFieldProps {
  /** Also the control's name, so native form checks and tests find it. */
  id: string;
  label: string;
  icon: Icon;
  type?: 'text' | 'email' | 'password' | 'tel' | 'time';
  value: string;
  onValue: (value: string) => void;
  placeholder?: string;
  autocomplete?: string;
  required?: boolean;
  /** Shows "*" after the label of a required field. */
  mark?: boolean;
  minLength?: number;
  disabled?: boolean;
  /** A password field gets a button that shows and hides what was typed. */
  reveal?: boolean;
  /** The field's own message; it marks the field invalid and is read with it. */
  error?: string | null;
  /** A line of help under the field, read with it. */
  hint?: string;
  /** Beside the label, at the far end of its line (a link, a counter). */
  aside?: ComponentChildren;
  inputRef?: Ref<HTMLInputElement>;
}

/** A labelled text input with its icon, optional required mark, eye toggle and message. */
export function TextField(props: TextFieldProps) {
  const { id, label, icon, type = 'text', value, onValue, error, hint, aside, reveal, mark, inputRef } = props;
  const [shown, setShown] = useState(false);
  const messageId = `${id}-error`;
  const hintId = `${id}-hint`;
  const describedBy = [error ? messageId : '', hint ? hintId : ''].filter(Boolean).join(' ');
  return (
    <div class="space-y-2">
      <div class="flex items-center justify-between gap-3">
        <label for={id} class="text-sm font-medium">
          {label}
          {mark && (
            <span class={REQUIRED_MARK} aria-hidden="true">
              *
            </span>
          )}
        </label>
        {aside}
      </div>
      <FieldIcon icon={icon}>
        <input
          ref={inputRef}
          id={id}
          name={id}
          // Preact's types tie other attributes to one literal type; any of ours takes the same ones.
          type={(reveal && shown ? 'text' : type) as 'text'}
          required={props.required}
          minLength={props.minLength}
          disabled={props.disabled}
          autocomplete={props.autocomplete}
          placeholder={props.placeholder}
          value={value}
          onInput={(event) => onValue(event.currentTarget.value)}
          aria-invalid={error ? true : undefined}
          aria-describedby={describedBy || undefined}
          class={`${FIELD} ${reveal ? 'pr-11' : ''}`}
        />
        {reveal && <RevealButton shown={shown} onToggle={() => setShown(!shown)} />}
      </FieldIcon>
      {error && <FieldError id={messageId} text={error} />}
      {hint && (
        <p id={hintId} class="text-xs text-muted-foreground">
          {hint}
        </p>
      )}
    </div>
  );
}

function RevealButton({ shown, onToggle }: { shown: boolean; onToggle: () => void }) {
  const Glyph = shown ? EyeOff : Eye;
  return (
    <button
      type="button"
      aria-label={shown ? 'Ocultar contraseña' : 'Mostrar contraseña'}
      aria-pressed={shown}
      onClick={onToggle}
      class="absolute top-1/2 right-1.5 inline-flex size-8 -translate-y-1/2 cursor-pointer items-center justify-center rounded-md text-muted-foreground transition hover:text-foreground focus-visible:ring-3 focus-visible:ring-primary/30 focus-visible:outline-none"
    >
      <Glyph class="size-4" aria-hidden="true" />
    </button>
  );
}

/** A field's own message, under it; `id` is what the control's aria-describedby names. */
export function FieldError({ id, text }: { id: string; text: string }) {
  return (
    <p id={id} class="text-xs font-medium text-red-600 dark:text-red-400">
      {text}
    </p>
  );
}
