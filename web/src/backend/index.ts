export { createClient, BackendClient } from './client';
export type { ClientFacilities } from './client';
export { clientConfig } from './client-config';
export type { ClientConfig } from './client-config';
export type {
  AuthClient,
  AuthResult,
  Credentials,
  EmailOtpType,
  ResendParams,
  SignUpCredentials,
  SignUpOptions,
  UserAndMaybeSession,
  UserAndSession,
} from './auth-client';
export type { AuthError, RestError, StorageError } from './errors';
export { SESSION_MISSING } from './errors';
export type { Result } from './operation';
export type { RestResult } from './rest-answer';
export type { FilterBuilder, QueryBuilder, TransformBuilder } from './rest-builders';
export type { RestRequest } from './rest-request';
export type { BucketApi, StorageClient, StorageResult, UploadedObject } from './storage-client';
export * from './records';
