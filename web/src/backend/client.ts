import { settings } from '../settings';
import { AuthApi } from './auth-api';
import { AuthClient } from './auth-client';
import { clientConfig } from './client-config';
import type { ClientConfig } from './client-config';
import type { ServiceDeps } from './credentials';
import { globalFetch } from './http';
import type { FetchFn } from './http';
import { globalLocks, SessionLock } from './lock';
import type { LockFacility } from './lock';
import type { RpcName, TableName } from './records';
import type { FilterBuilder, QueryBuilder } from './rest-builders';
import { RestClient } from './rest-client';
import { SessionManager } from './session';
import { chooseStore, memoryStore, SessionStore } from './session-store';
import type { KeyValueStore } from './session-store';
import { StorageClient } from './storage-client';

/** The facilities the client runs on; each defaults to the page's own. */
export interface ClientFacilities {
  fetchFn?: FetchFn;
  /** Lock facility; null runs without a lock. */
  locks?: LockFacility | null;
  storage?: KeyValueStore;
}

/** The page's backend client: authentication, database tables and procedures, file storage. */
export class BackendClient {
  readonly auth: AuthClient;
  readonly storage: StorageClient;
  private readonly rest: RestClient;

  constructor(config: ClientConfig, facilities: ClientFacilities = {}) {
    const fetchFn = facilities.fetchFn ?? globalFetch;
    const store = config.persistSession ? chooseStore(facilities.storage) : memoryStore();
    const locks = facilities.locks === null ? undefined : (facilities.locks ?? globalLocks());
    const lock = new SessionLock(`lock:${config.storageKey}`, config.lockWaitMs, locks);
    const api = new AuthApi(config.authUrl, config.key, fetchFn);
    const session = new SessionManager(new SessionStore(config.storageKey, store), lock, api);
    this.auth = new AuthClient({ api, session, ...config });
    const deps: ServiceDeps = { key: config.key, fetchFn, accessToken: () => this.auth.accessToken() };
    this.rest = new RestClient(config.restUrl, deps);
    this.storage = new StorageClient(config.storageUrl, deps);
  }

  /** Starts a request on a table. */
  from<Row = Record<string, unknown>>(table: TableName): QueryBuilder<Row> {
    return this.rest.from<Row>(table);
  }

  /** Calls a remote procedure. */
  rpc<Row = Record<string, unknown>>(name: RpcName, args: object = {}): FilterBuilder<Row, Row[]> {
    return this.rest.rpc<Row>(name, args);
  }
}

let pageClient: BackendClient | undefined;

/** The page's single backend client, built from the build settings on first use. */
export function createClient(): BackendClient {
  pageClient ??= new BackendClient(clientConfig(settings.backendUrl, settings.backendKey));
  return pageClient;
}
