import type { ComponentType } from 'preact';

/** Kinds of notification; each has its own icon and tint. */
export type ToastKind = 'success' | 'error' | 'warning' | 'info' | 'loading';

/** An icon component (lucide) shown instead of the kind's own. */
export type ToastIcon = ComponentType<{ class?: string }>;

export type ToastId = string | number;

export interface Toast {
  id: ToastId;
  kind: ToastKind;
  message: string;
  description?: string;
  icon?: ToastIcon;
  /** Milliseconds on screen; Infinity keeps it until it is replaced or dismissed. */
  duration: number;
  /** Set while the exit animation runs; a leaving toast no longer counts as shown. */
  leaving?: boolean;
}

export const TOAST_DURATION_MS = 4000;
export const MAX_VISIBLE_TOASTS = 3;

/** A loading message stays until its outcome replaces it; every other kind has a lifetime. */
export function defaultDuration(kind: ToastKind): number {
  return kind === 'loading' ? Infinity : TOAST_DURATION_MS;
}

/**
 * Adds a toast on top (newest first), or replaces the one with the same id where it stands.
 * Shown toasts beyond `max` (the oldest) are set leaving.
 */
export function upsertToast(list: readonly Toast[], toast: Toast, max = MAX_VISIBLE_TOASTS): Toast[] {
  const at = list.findIndex((t) => t.id === toast.id);
  const next = at >= 0 ? list.map((t, i) => (i === at ? toast : t)) : [toast, ...list];
  let shown = 0;
  return next.map((t) => {
    if (t.leaving) return t;
    shown += 1;
    return shown > max ? { ...t, leaving: true } : t;
  });
}

/** Sets one toast (or, without an id, every toast) leaving. */
export function dismissToast(list: readonly Toast[], id?: ToastId): Toast[] {
  return list.map((t) => (id === undefined || t.id === id ? { ...t, leaving: true } : t));
}

export function removeToast(list: readonly Toast[], id: ToastId): Toast[] {
  return list.filter((t) => t.id !== id);
}
