import { signal } from '@preact/signals';
import {
  defaultDuration,
  dismissToast,
  removeToast,
  upsertToast,
  type Toast,
  type ToastIcon,
  type ToastId,
  type ToastKind,
} from './toast-queue';

/** The page's notifications, newest first (rendered by Toaster). */
export const toasts = signal<Toast[]>([]);

export interface ToastOptions {
  /** Replaces the message with this id in place (a loading message and its outcome share one). */
  id?: ToastId;
  description?: string;
  /** Replaces the kind's icon (a save icon on a restored draft, say). */
  icon?: ToastIcon;
  /** Milliseconds on screen, for the few screens that need other than the default. */
  duration?: number;
}

/** Length of the exit animation in Toaster. */
export const TOAST_EXIT_MS = 200;

let nextId = 1;
const lifetimes = new Map<ToastId, number>();
const exits = new Map<ToastId, number>();

function clearLifetime(id: ToastId): void {
  window.clearTimeout(lifetimes.get(id));
  lifetimes.delete(id);
}

/** Removes leaving toasts once their exit animation is over. */
function scheduleExits(): void {
  for (const t of toasts.value) {
    if (!t.leaving || exits.has(t.id)) continue;
    clearLifetime(t.id);
    const handle = window.setTimeout(() => {
      exits.delete(t.id);
      toasts.value = removeToast(toasts.value, t.id);
    }, TOAST_EXIT_MS);
    exits.set(t.id, handle);
  }
}

function set(list: Toast[]): void {
  toasts.value = list;
  scheduleExits();
}

function show(kind: ToastKind, message: string, options: ToastOptions = {}): ToastId {
  const id = options.id ?? nextId++;
  const duration = options.duration ?? defaultDuration(kind);
  // A toast replaced while leaving stays: its pending removal must not take the new one away.
  window.clearTimeout(exits.get(id));
  exits.delete(id);
  clearLifetime(id);
  const { description, icon } = options;
  set(upsertToast(toasts.value, { id, kind, message, description, icon, duration }));
  if (Number.isFinite(duration)) {
    lifetimes.set(
      id,
      window.setTimeout(() => dismiss(id), duration),
    );
  }
  return id;
}

function dismiss(id?: ToastId): void {
  set(dismissToast(toasts.value, id));
}

/** Raises notifications: `toast.success("Guardado")`, `toast.loading(…)` then `toast.error(…, { id })`. */
export const toast = {
  success: (message: string, options?: ToastOptions) => show('success', message, options),
  error: (message: string, options?: ToastOptions) => show('error', message, options),
  warning: (message: string, options?: ToastOptions) => show('warning', message, options),
  info: (message: string, options?: ToastOptions) => show('info', message, options),
  loading: (message: string, options?: ToastOptions) => show('loading', message, options),
  dismiss,
};
