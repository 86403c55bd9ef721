import type { ComponentChildren, ComponentType } from 'preact';

/** An icon component of the set the screens use (lucide). */
export type Icon = ComponentType<{ class?: string }>;

/** Places a control after its icon; the control leaves room for it with the `FIELD` padding. */
export function FieldIcon({ icon: Icon, children }: { icon: Icon; children: ComponentChildren }) {
  return (
    <div class="relative">
      <Icon
        class="pointer-events-none absolute top-1/2 left-3.5 size-4 -translate-y-1/2 text-muted-foreground"
        aria-hidden="true"
      />
      {children}
    </div>
  );
}
