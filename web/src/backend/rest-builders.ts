import type { ServiceDeps } from './credentials';
import { RestRequest, restState } from './rest-request';

/** Removes white space outside double quotes, as the select list is sent. */
export function cleanColumns(columns: string): string {
  let quoted = false;
  let out = '';
  for (const c of columns) {
    if (c === '"') quoted = !quoted;
    if (!quoted && /\s/.test(c)) continue;
    out += c;
  }
  return out;
}

/** Every key used across rows, each quoted, so that missing keys are written as defaults. */
export function insertColumns(rows: readonly object[]): string {
  const names = new Set(rows.flatMap((row) => Object.keys(row)));
  return [...names].map((name) => `"${name}"`).join(',');
}

/** Refinements of what comes back: the written rows, exactly one row, or zero or one. */
export class TransformBuilder<Row, R> extends RestRequest<R> {
  /** After a write: return the written rows with these columns. */
  select<S = Row>(columns = '*'): TransformBuilder<S, S[]> {
    this.state.url.searchParams.set('select', cleanColumns(columns));
    const prefer = this.state.headers.get('Prefer');
    this.state.headers.set('Prefer', prefer ? `${prefer},return=representation` : 'return=representation');
    return this as unknown as TransformBuilder<S, S[]>;
  }

  /** Exactly one row is expected; any other count is the service's error. */
  single(): RestRequest<Row> {
    this.state.mode = 'single';
    return this as unknown as RestRequest<Row>;
  }

  /** Zero or one row: null for none, an error (PGRST116, 406) for several. */
  maybeSingle(): RestRequest<Row | null> {
    this.state.mode = 'maybe';
    return this as unknown as RestRequest<Row | null>;
  }
}

/** Row filters, in call order. */
export class FilterBuilder<Row, R> extends TransformBuilder<Row, R> {
  eq(column: string, value: string | number | boolean): this {
    this.state.url.searchParams.append(column, `eq.${value}`);
    return this;
  }

  /** Rows whose column IS the value: null, true or false (`eq.null` would compare with text). */
  is(column: string, value: null | boolean): this {
    this.state.url.searchParams.append(column, `is.${value}`);
    return this;
  }
}

/** The start of a request on one table. */
export class QueryBuilder<Row> {
  constructor(
    private readonly deps: ServiceDeps,
    private readonly tableUrl: string,
  ) {}

  select<R = Row>(columns = '*'): FilterBuilder<R, R[]> {
    const state = restState(this.tableUrl, 'GET');
    state.url.searchParams.set('select', cleanColumns(columns));
    return new FilterBuilder(this.deps, state);
  }

  insert(values: Partial<Row> | Partial<Row>[]): FilterBuilder<Row, null> {
    const state = restState(this.tableUrl, 'POST', values);
    if (Array.isArray(values)) {
      const columns = insertColumns(values as object[]);
      if (columns) state.url.searchParams.set('columns', columns);
    }
    return new FilterBuilder(this.deps, state);
  }

  update(values: Partial<Row>): FilterBuilder<Row, null> {
    return new FilterBuilder(this.deps, restState(this.tableUrl, 'PATCH', values));
  }

  delete(): FilterBuilder<Row, null> {
    return new FilterBuilder(this.deps, restState(this.tableUrl, 'DELETE'));
  }
}
