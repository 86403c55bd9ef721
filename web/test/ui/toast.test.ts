import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { toast, toasts, TOAST_EXIT_MS } from '../../src/ui/toast';
import { upsertToast, type Toast } from '../../src/ui/toast-queue';

const shown = () => toasts.value.filter((t) => !t.leaving).map((t) => t.message);

describe('toast queue', () => {
  const make = (id: number): Toast => ({ id, kind: 'info', message: `m${id}`, duration: 4000 });

  it('keeps the newest three shown and sets older ones leaving', () => {
    let list: Toast[] = [];
    for (const id of [1, 2, 3, 4, 5]) list = upsertToast(list, make(id));
    expect(list.filter((t) => !t.leaving).map((t) => t.id)).toEqual([5, 4, 3]);
    expect(list.filter((t) => t.leaving).map((t) => t.id)).toEqual([2, 1]);
  });

  it('replaces a toast with the same id where it stands', () => {
    let list = [make(1), make(2), make(3)].reduce<Toast[]>((l, t) => upsertToast(l, t), []);
    list = upsertToast(list, { id: 2, kind: 'success', message: 'hecho', duration: 4000 });
    expect(list.map((t) => [t.id, t.message])).toEqual([
      [3, 'm3'],
      [2, 'hecho'],
      [1, 'm1'],
    ]);
  });
});

describe('toast store', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => {
    toast.dismiss();
    vi.runAllTimers();
    vi.useRealTimers();
  });

  it('shows a message for 4 seconds, then removes it after its exit', () => {
    toast.success('Guardado', { description: 'Todo listo' });
    vi.advanceTimersByTime(3999);
    expect(shown()).toEqual(['Guardado']);
    expect(toasts.value[0]?.description).toBe('Todo listo');
    vi.advanceTimersByTime(1);
    expect(shown()).toEqual([]);
    vi.advanceTimersByTime(TOAST_EXIT_MS);
    expect(toasts.value).toEqual([]);
  });

  it('keeps a loading message until its outcome replaces it, which then lives 4 seconds', () => {
    const id = toast.loading('Guardando…');
    vi.advanceTimersByTime(60_000);
    expect(shown()).toEqual(['Guardando…']);
    toast.error('Error al guardar: Desconocido', { id });
    expect(toasts.value).toHaveLength(1);
    expect(toasts.value[0]).toMatchObject({ id, kind: 'error' });
    vi.advanceTimersByTime(4000);
    expect(shown()).toEqual([]);
  });

  it('honours a per-message duration', () => {
    toast.warning('Revisa el formulario', { duration: 8000 });
    vi.advanceTimersByTime(7999);
    expect(shown()).toEqual(['Revisa el formulario']);
    vi.advanceTimersByTime(1);
    expect(shown()).toEqual([]);
  });

  it('a message replaced while leaving is not taken away by the pending removal', () => {
    toast.info('Uno', { id: 'x' });
    toast.dismiss('x');
    toast.success('Dos', { id: 'x' });
    vi.advanceTimersByTime(TOAST_EXIT_MS);
    expect(shown()).toEqual(['Dos']);
  });

  it('never shows more than three at once', () => {
    for (const m of ['a', 'b', 'c', 'd', 'e']) toast.info(m);
    expect(shown()).toEqual(['e', 'd', 'c']);
    vi.advanceTimersByTime(TOAST_EXIT_MS);
    expect(toasts.value.map((t) => t.message)).toEqual(['e', 'd', 'c']);
  });
});
