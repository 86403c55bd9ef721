import type { Icon } from '../ui/form';
import { BRAND_TEXT } from '../ui/form';

/** A step's heading (with its icon, where it has one) and the line under it. */
export function StepHeading({ title, line, icon: Glyph }: { title: string; line: string; icon?: Icon }) {
  return (
    <div class="mb-6 text-center">
      <h2 class="inline-flex items-center gap-2 text-xl font-bold tracking-tight sm:text-2xl">
        {Glyph && <Glyph class={`size-6 ${BRAND_TEXT}`} aria-hidden="true" />}
        {title}
      </h2>
      <p class="mt-1.5 text-sm text-muted-foreground">{line}</p>
    </div>
  );
}
