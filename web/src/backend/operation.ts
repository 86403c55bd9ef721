/** Outcome of a client operation: exactly one of `data` and `error` is meaningful. */
export type Result<D, E, F = Emptied<D>> = { data: D; error: null } | { data: F; error: E };

/** The `data` of a failed operation: every field of the success shape set to null. */
export type Emptied<D> = D extends object ? { [K in keyof D]: null } : null;

/**
 * The wrapper every service shares: runs an operation body and turns whatever it throws (a shaped
 * service failure, a lock timeout, a local storage fault) into the service's failed result, so no
 * screen needs try/catch.
 */
export async function runOperation<R>(body: () => Promise<R>, onFailure: (thrown: unknown) => R): Promise<R> {
  try {
    return await body();
  } catch (thrown) {
    return onFailure(thrown);
  }
}

/** `runOperation` for the plain `{ data, error }` shape. */
export function dataOperation<D, E, F = Emptied<D>>(
  body: () => Promise<D>,
  emptied: F,
  toError: (thrown: unknown) => E,
): Promise<Result<D, E, F>> {
  return runOperation<Result<D, E, F>>(
    async () => ({ data: await body(), error: null }),
    (thrown) => ({ data: emptied, error: toError(thrown) }),
  );
}
