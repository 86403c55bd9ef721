import { sendWithCredentials } from './credentials';
import type { ServiceDeps } from './credentials';
import { runOperation } from './operation';
import { noAnswerResult, restAnswerResult, thrownResult } from './rest-answer';
import type { RestResult, RowMode } from './rest-answer';

export const SCHEMA = 'public';
const OBJECT_ACCEPT = 'application/vnd.pgrst.object+json';

/** Everything a database request is made of; the builders fill it in. */
export interface RestState {
  url: URL;
  method: string;
  headers: Headers;
  body?: string;
  mode: RowMode;
}

/** Starts the state of a request, with the schema header its method calls for. */
export function restState(url: string, method: string, body?: unknown): RestState {
  const headers = new Headers();
  if (method === 'GET' || method === 'HEAD') {
    headers.set('Accept-Profile', SCHEMA);
  } else {
    headers.set('Content-Profile', SCHEMA);
    headers.set('Content-Type', 'application/json');
  }
  const state: RestState = { url: new URL(url), method, headers, mode: 'many' };
  if (body !== undefined) state.body = JSON.stringify(body);
  return state;
}

/** A database request ready to run: awaiting it sends it, once per await. */
export class RestRequest<R> implements PromiseLike<RestResult<R>> {
  constructor(
    protected readonly deps: ServiceDeps,
    protected readonly state: RestState,
  ) {}

  then<A = RestResult<R>, B = never>(
    onfulfilled?: ((value: RestResult<R>) => A | PromiseLike<A>) | null,
    onrejected?: ((reason: unknown) => B | PromiseLike<B>) | null,
  ): Promise<A | B> {
    return this.execute().then(onfulfilled, onrejected);
  }

  private execute(): Promise<RestResult<R>> {
    return runOperation(async () => {
      const { url, method, headers, body, mode } = this.state;
      if (mode === 'single' || (mode === 'maybe' && method !== 'GET')) headers.set('Accept', OBJECT_ACCEPT);
      if (mode === 'maybe' && method === 'GET') headers.set('Accept', 'application/json');
      const outcome = await sendWithCredentials(this.deps, url.toString(), method, headers, body);
      return outcome.failed ? noAnswerResult<R>(outcome) : restAnswerResult<R>(outcome, method, mode);
    }, thrownResult<R>);
  }
}
