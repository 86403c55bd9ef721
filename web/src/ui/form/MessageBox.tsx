import { CircleAlert, CircleCheck } from 'lucide-preact';
import type { Icon } from './FieldIcon';
import { BRAND_TEXT } from './styles';

/** A line under a form: an error, or a success. */
export interface FormMessage {
  kind: 'error' | 'success';
  text: string;
}

const STYLES: Record<FormMessage['kind'], { box: string; icon: Icon }> = {
  error: { box: 'border-red-500/30 bg-red-500/10 text-red-700 dark:text-red-300', icon: CircleAlert },
  success: { box: `border-primary/35 bg-primary/10 ${BRAND_TEXT}`, icon: CircleCheck },
};

/**
 * Slides open under the form: the rows track grows from nothing when the box appears. Key it by the
 * text so a new message slides in again.
 */
export function MessageBox({ message }: { message: FormMessage }) {
  const { box, icon: Glyph } = STYLES[message.kind];
  return (
    <div class="grid grid-rows-[1fr] transition-[grid-template-rows,opacity] duration-300 ease-out starting:grid-rows-[0fr] starting:opacity-0">
      <div class="overflow-hidden">
        <div
          role={message.kind === 'error' ? 'alert' : 'status'}
          class={`mt-4 flex items-start gap-2.5 rounded-lg border p-3 text-sm ${box}`}
        >
          <Glyph class="mt-0.5 size-4 shrink-0" aria-hidden="true" />
          <p>{message.text}</p>
        </div>
      </div>
    </div>
  );
}
