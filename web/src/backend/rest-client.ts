import type { ServiceDeps } from './credentials';
import type { RpcName, TableName } from './records';
import { FilterBuilder, QueryBuilder } from './rest-builders';
import { restState } from './rest-request';

/** Tables and remote procedures of the database REST interface. */
export class RestClient {
  constructor(
    private readonly url: string,
    private readonly deps: ServiceDeps,
  ) {}

  from<Row = Record<string, unknown>>(table: TableName): QueryBuilder<Row> {
    return new QueryBuilder<Row>(this.deps, `${this.url}/${table}`);
  }

  rpc<Row = Record<string, unknown>>(name: RpcName, args: object = {}): FilterBuilder<Row, Row[]> {
    return new FilterBuilder<Row, Row[]>(this.deps, restState(`${this.url}/rpc/${name}`, 'POST', args));
  }
}
