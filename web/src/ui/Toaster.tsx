import { CircleCheck, Info, LoaderCircle, OctagonX, TriangleAlert } from 'lucide-preact';
import type { ComponentType } from 'preact';
import { toasts } from './toast';
import type { Toast, ToastKind } from './toast-queue';

const ICONS: Record<ToastKind, ComponentType<{ class?: string }>> = {
  success: CircleCheck,
  info: Info,
  warning: TriangleAlert,
  error: OctagonX,
  loading: LoaderCircle,
};

/** The page's notification area: top centre, newest on top, tinted by kind from the tokens. */
export function Toaster() {
  const list = toasts.value;
  return (
    <section aria-label="Notificaciones" aria-live="polite" aria-relevant="additions text">
      {list.length > 0 && (
        <ol class="pointer-events-none fixed inset-x-0 top-4 z-[2147483000] mx-auto flex w-[356px] max-w-[calc(100vw-2rem)] flex-col gap-[14px] min-[600px]:top-6">
          {list.map((t) => (
            <ToastItem key={t.id} toast={t} />
          ))}
        </ol>
      )}
    </section>
  );
}

function ToastItem({ toast }: { toast: Toast }) {
  const Icon = toast.icon ?? ICONS[toast.kind];
  return (
    <li
      data-toast={toast.kind}
      data-leaving={toast.leaving ? '' : undefined}
      class="toast pointer-events-auto flex w-full items-start gap-2 rounded-[var(--radius)] border p-4 text-[13px] shadow-[0_4px_12px_rgb(0_0_0/0.1)]"
    >
      <Icon
        class={`toast-icon mt-px size-5 shrink-0 ${toast.kind === 'loading' ? 'animate-spin' : ''}`}
        aria-hidden="true"
      />
      <div class="flex min-w-0 flex-col gap-0.5">
        <p class="leading-normal font-medium break-words">{toast.message}</p>
        {toast.description && <p class="leading-snug break-words opacity-80">{toast.description}</p>}
      </div>
    </li>
  );
}
